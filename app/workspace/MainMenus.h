// The main window's commands and its menus as tables: one command id per command, the five menus of
// the menu labels and the crop proportions of the crop button.
#pragma once

#include "kit/forms/Menu.h"

#include <span>

namespace kestrune {

enum MainCommand : int {
  cmNone = 0,
  // File
  cmGetPhotos = 1, cmFromCamera, cmScan, cmSave, cmSaveAs, cmPrint, cmFileInfo, cmRenamePhoto, cmRenameFolder,
  cmOptions, cmExit,
  // Edit
  cmUndo, cmCopy, cmPaste, cmDelete, cmSelectAll, cmDeselectAll,
  // View
  cmSlideShow, cmMultiShow, cmFullScreen, cmZoomIn, cmZoomOut, cmStretch, cmShrink, cmRefresh,
  cmWallpaperCentered, cmWallpaperTiled, cmWallpaperStretched, cmMakeScreenSaver, cmScreenSaverSettings,
  cmScreenSaverCollections,
  // Photo
  cmRotateRight, cmRotateLeft, cmCrop, cmTrimFree, cmTrim4x6, cmTrim5x7, cmTrim8x10, cmCropFree, cmCrop4x6,
  cmCrop5x7, cmCrop8x10, cmRedEye, cmQuickFix, cmRotateCheckedRight, cmRotateCheckedLeft, cmMoveChecked,
  cmDeleteChecked, cmUpload, cmShare, cmOrder,
  // Help
  cmContents, cmZelvoWebSite, cmZelvoSupport, cmQuorinWebSite, cmAbout,
};

std::span<const kit::forms::MenuEntry> FileMenuTable();
std::span<const kit::forms::MenuEntry> EditMenuTable();
std::span<const kit::forms::MenuEntry> ViewMenuTable();
std::span<const kit::forms::MenuEntry> PhotoMenuTable();
std::span<const kit::forms::MenuEntry> HelpMenuTable();
// The crop proportions offered on the crop button.
std::span<const kit::forms::MenuEntry> CropRatioMenuTable();

}  // namespace kestrune
