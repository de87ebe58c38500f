// The main window's keyboard table.
#include "app/workspace/KeyTable.h"

namespace kestrune {
namespace {

// The eight keys that move through the photos: page up and down, the four arrows, Home and End.
bool IsNavigationKey(WORD key) {
  switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_HOME: case VK_END:
      return true;
    default:
      return false;
  }
}

// Page keys step 20 photos and arrows step one; Home and End go to the ends. Any other key gives
// the default move.
PhotoMove MoveOf(WORD key) {
  switch (key) {
    case VK_PRIOR: return {PhotoMove::Step, -20};
    case VK_NEXT: return {PhotoMove::Step, 20};
    case VK_LEFT: case VK_UP: return {PhotoMove::Step, -1};
    case VK_RIGHT: case VK_DOWN: return {PhotoMove::Step, 1};
    case VK_HOME: return {PhotoMove::First, 0};
    case VK_END: return {PhotoMove::Last, 0};
    default: return {};
  }
}

}  // namespace

// The result is built from the key, the modifier keys and the context: which commands to run in
// order, a full-screen move and whether the key was consumed.
KeyUpResult MainKeyUp(WORD key, bool alt, bool ctrl, bool shift, const KeyContext& c) {
  KeyUpResult r;
  auto run = [&](KeyCommand command) { r.commands.push_back(command); };

  if (alt && key == VK_F4) {
    run(KeyCommand::CloseWindow);
    return r;
  }
  // Ctrl+Shift+S, Ctrl+S and Alt+S are tested in that order. Any S, including a plain S, ends here
  // with no further handling.
  if (key == 'S') {
    if (ctrl && shift)
      run(KeyCommand::SaveAs);
    else if (ctrl)
      run(KeyCommand::Save);
    else if (alt)
      run(KeyCommand::StartSlideShow);
    return r;
  }

  if (alt) {
    switch (key) {
      // Alt+Ctrl+Shift+C clears the upload status, and any other Alt+C copies to the clipboard.
      case 'C': run(ctrl && shift ? KeyCommand::ClearUploadStatus : KeyCommand::CopyToClipboard); break;
      case 'E': run(KeyCommand::OpenEditMenu); break;
      case 'F': run(KeyCommand::OpenFileMenu); break;
      case 'H': run(KeyCommand::OpenHelpMenu); break;
      case 'P': run(KeyCommand::OpenPhotoMenu); break;
      case 'V': run(KeyCommand::OpenViewMenu); break;
      case 'L': run(ctrl && shift ? KeyCommand::DebugModeOn : KeyCommand::RotateLeft); break;
      case 'R': run(KeyCommand::RotateRight); break;
      default: break;
    }
    // Zeroing R, S, C and the navigation keys keeps the Ctrl switch and the plain-key switch below
    // from acting on them again. Other Alt letters pass on.
    if (key == 'R' || key == 'S' || key == 'C' || IsNavigationKey(key)) key = 0;
  }

  if (ctrl) {
    switch (key) {
      // Ctrl+Space stops a running slide show and otherwise switches to full screen.
      case VK_SPACE: run(c.slideShowRunning ? KeyCommand::StopSlideShow : KeyCommand::FullScreen); break;
      case 'A': run(shift ? KeyCommand::DeselectAll : KeyCommand::SelectAll); break;
      case 'C':
        // Ctrl+C copies only when a photo is current.
        if (c.photoCurrent) run(KeyCommand::CopyCurrentPhoto);
        break;
      case 'D': run(KeyCommand::Delete); break;
      case 'I': run(KeyCommand::PhotoInformation); break;
      case 'O': run(KeyCommand::OpenFolder); break;
      case 'P': run(KeyCommand::Print); break;
      case 'Q': run(KeyCommand::Exit); break;
      case 'V': run(KeyCommand::Paste); break;
      case 'Z': run(KeyCommand::Undo); break;
      default: break;
    }
    // Ctrl+E, Ctrl+X and Ctrl+W belong to other handling; Ctrl with the pad's plus and minus comes below.
    if (key != 'E' && key != 'X' && key != 'W' && key != VK_ADD && key != VK_SUBTRACT) key = 0;
  }

  switch (key) {
    case VK_ESCAPE:
      // Escape ends the first of crop, red-eye, slide show and full screen that is active. Only
      // the slide-show case returns at once.
      if (c.cropDown) {
        run(KeyCommand::EndCrop);
      } else if (c.redEyeDown) {
        run(KeyCommand::EndRedEye);
      } else if (c.slideShowRunning) {
        run(KeyCommand::StopSlideShow);
        return r;
      } else if (c.fullScreenDown) {
        run(KeyCommand::LeaveFullScreen);
      }
      break;
    case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_HOME: case VK_END: {
      // Outside full screen the grid has already moved its selection on key-down; only a changed
      // selection is shown.
      const bool where = c.inFullScreen || c.gridFocused;
      // For example, with the grid focused outside full screen, a current photo and an unchanged
      // selection, nothing runs. In full screen the move is always run.
      const bool changed = c.inFullScreen || !c.photoCurrent || c.gridSelectionDiffers;
      if (!where || !changed) return r;
      run(KeyCommand::MovePhoto);
      // Only full screen carries a move; the grid's own selection is used otherwise.
      if (c.inFullScreen) r.move = MoveOf(key);
      run(KeyCommand::ShowSelectedPhoto);
      break;
    }
    case VK_DELETE:
      if (c.deleteEnabled) run(KeyCommand::Delete);
      break;
    // Numpad 0 cancels a load in progress and otherwise shows the selected photo.
    case VK_NUMPAD0: run(c.loading ? KeyCommand::CancelLoading : KeyCommand::ShowSelectedPhoto); break;
    // With Ctrl the pad's plus stretches and its minus shrinks the photo to the view; without Ctrl
    // they zoom.
    case VK_ADD: run(ctrl ? KeyCommand::StretchToView : KeyCommand::ZoomIn); break;
    case VK_SUBTRACT: run(ctrl ? KeyCommand::ShrinkToView : KeyCommand::ZoomOut); break;
    case VK_F1: run(KeyCommand::HelpContents); break;
    case VK_F2: run(alt ? KeyCommand::RenameFolder : KeyCommand::RenamePhoto); break;
    case VK_F5: run(KeyCommand::RefreshFolder); break;
    default: break;
  }

  // Up, Down, Page Up, Page Down, Home and End are reported as not consumed. Left, Right and every
  // zeroed key count as consumed.
  r.consumed = !(key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END);
  return r;
}

}  // namespace kestrune
