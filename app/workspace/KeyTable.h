// The main window's keyboard table on key release: which commands a key with its modifiers runs, in
// which order, and whether the key is consumed. Pure, so the whole table is tested without a window.
#pragma once

#include <windows.h>

#include <vector>

namespace kestrune {

enum class KeyCommand {
  CloseWindow,         // Alt+F4
  SaveAs,              // Ctrl+Shift+S
  Save,                // Ctrl+S
  StartSlideShow,      // Alt+S
  CopyToClipboard,     // Alt+C
  ClearUploadStatus,   // Alt+Ctrl+Shift+C
  OpenFileMenu,        // Alt+F
  OpenEditMenu,        // Alt+E
  OpenViewMenu,        // Alt+V
  OpenPhotoMenu,       // Alt+P
  OpenHelpMenu,        // Alt+H
  RotateLeft,          // Alt+L
  DebugModeOn,         // Alt+Ctrl+Shift+L (with a beep)
  RotateRight,         // Alt+R
  StopSlideShow,       // Ctrl+Space while a slide show runs; Escape while one runs
  FullScreen,          // Ctrl+Space otherwise
  SelectAll,           // Ctrl+A
  DeselectAll,         // Ctrl+Shift+A
  CopyCurrentPhoto,    // Ctrl+C with a current photo
  Delete,              // Ctrl+D; Delete while the delete button is enabled
  PhotoInformation,    // Ctrl+I
  OpenFolder,          // Ctrl+O
  Print,               // Ctrl+P
  Exit,                // Ctrl+Q
  Paste,               // Ctrl+V
  Undo,                // Ctrl+Z
  EndCrop,             // Escape with the crop button down
  EndRedEye,           // Escape with the red-eye button down
  LeaveFullScreen,     // Escape with the full-screen button down
  MovePhoto,           // a navigation key (see KeyUpResult::move)
  CancelLoading,       // numeric-pad 0 while a photo loads
  ShowSelectedPhoto,   // numeric-pad 0 otherwise; after every photo move
  ZoomIn,              // numeric-pad plus
  StretchToView,       // Ctrl + numeric-pad plus
  ZoomOut,             // numeric-pad minus
  ShrinkToView,        // Ctrl + numeric-pad minus
  HelpContents,        // F1
  RenamePhoto,         // F2
  RenameFolder,        // Alt+F2
  RefreshFolder,       // F5
};

// What the table needs to know about the window when the key is released.
struct KeyContext {
  bool cropDown = false;
  bool redEyeDown = false;
  bool slideShowRunning = false;
  bool fullScreenDown = false;   // the full-screen button
  bool inFullScreen = false;     // the window is in full screen
  bool gridFocused = false;
  bool photoCurrent = false;
  bool gridSelectionDiffers = false;  // the grid's selected photo is not the current one
  bool deleteEnabled = false;
  bool loading = false;
};

// How a navigation key moves through the photos: by a step, or to the first or last.
struct PhotoMove {
  enum Kind { None, Step, First, Last } kind = None;
  int step = 0;
};

struct KeyUpResult {
  std::vector<KeyCommand> commands;  // in the order they run
  PhotoMove move;                    // with MovePhoto: in full screen, how the full-screen index moves
  bool consumed = false;             // the key goes no further
};

// The table for a key released with the modifiers held at that moment.
KeyUpResult MainKeyUp(WORD key, bool alt, bool ctrl, bool shift, const KeyContext& context);

}  // namespace kestrune
