// The main window's menu tables.
#include "app/workspace/MainMenus.h"

namespace kestrune {
namespace {

using kit::forms::MenuEntry;

// Holds the five menus and the crop-ratio popup as constant tables whose entries carry a level, a
// command id, an item name and a caption. Entries with level 1 follow a level-0 entry with id 0
// that heads them, and separators have id 0 and the caption "-". MenuRules looks items up by name,
// so renaming an item here drops its enabling rule without any error.
constexpr MenuEntry kFile[] = {
    {0, cmGetPhotos, "mkGetPhotos", "&Open Folder...\tCtrl+O"},
    {0, cmFromCamera, "mkFromCamera", "Get Photos from &Camera..."},
    {0, cmScan, "mkScan", "Sca&n a Photo..."},
    {0, 0, "N1", "-"},
    {0, cmSave, "mksaveimage", "&Save\tCtrl+S"},
    {0, cmSaveAs, "mksaveas", "Save &As...\tCtrl+Shift+S"},
    {0, 0, "N2", "-"},
    {0, cmPrint, "mkPrint", "&Print...\tCtrl+P"},
    {0, cmFileInfo, "mkFileInfo", "Photo &Information...\tCtrl+I"},
    {0, 0, "N3", "-"},
    {0, cmRenamePhoto, "mkRenamePhoto", "&Rename Photo...\tF2"},
    {0, cmRenameFolder, "mkRenameFolder", "Rename &Folder...\tAlt+F2"},
    {0, 0, "N4", "-"},
    {0, cmOptions, "mkOptions", "Op&tions..."},
    {0, 0, "N5", "-"},
    {0, cmExit, "mkExit", "E&xit\tCtrl+Q"},
};

constexpr MenuEntry kEdit[] = {
    {0, cmUndo, "mkUndo", "&Undo\tCtrl+Z"},
    {0, 0, "N6", "-"},
    {0, cmCopy, "mkClipboard", "&Copy\tCtrl+C"},
    {0, cmPaste, "mkPaste", "&Paste\tCtrl+V"},
    {0, 0, "N7", "-"},
    {0, cmDelete, "mkDelete", "&Delete\tDel"},
    {0, 0, "N8", "-"},
    {0, cmSelectAll, "mkSelectAll", "Select &All\tCtrl+A"},
    {0, cmDeselectAll, "mkDeselectall", "D&eselect All\tCtrl+Shift+A"},
};

// The wallpaper and screen-saver heads carry id 0, and their choices follow as level-1 entries.
constexpr MenuEntry kView[] = {
    {0, cmSlideShow, "mkSlideshow", "&Slide Show\tAlt+S"},
    {0, cmMultiShow, "mkmultishow", "&Multi-Photo Slide Show"},
    {0, cmFullScreen, "mkFullScreen", "&Full Screen\tCtrl+Space"},
    {0, 0, "N9", "-"},
    {0, cmZoomIn, "mkZoom", "Zoom &In\tNum +"},
    {0, cmZoomOut, "mkZoomOut", "Zoom &Out\tNum -"},
    {0, cmStretch, "mkStretch", "S&tretch to Window\tCtrl+Num +"},
    {0, cmShrink, "mkShrink", "Shrin&k to Window\tCtrl+Num -"},
    {0, 0, "N10", "-"},
    {0, cmRefresh, "mkRefresh", "&Refresh\tF5"},
    {0, 0, "N11", "-"},
    {0, 0, "mkWallpaper", "Set as &Wallpaper"},
    {1, cmWallpaperCentered, "mkWPCentered", "&Centered"},
    {1, cmWallpaperTiled, "mkWPTiled", "&Tiled"},
    {1, cmWallpaperStretched, "mkWPStretched", "&Stretched"},
    {0, 0, "mkScreenSaver", "#23104"},
    {1, cmMakeScreenSaver, "mkMakeSS", "#23031"},
    {1, cmScreenSaverSettings, "mkSSSettings", "#23105"},
    {1, cmScreenSaverCollections, "mkSSCollections", "#23106"},
};

// The four trim entries under mkTrim are ordered Free, 4 x 6, 5 x 7, 8 x 10, matching indexes 0 to
// 3 of AspectRatioSetting in PhotoMenuRules.
constexpr MenuEntry kPhoto[] = {
    {0, cmRotateRight, "mkRotate90", "Rotate &Right\tAlt+R"},
    {0, cmRotateLeft, "mkRotate270", "Rotate &Left\tAlt+L"},
    {0, 0, "N12", "-"},
    {0, cmCrop, "mkCrop", "&Crop"},
    {0, 0, "mkTrim", "Crop &Proportions"},
    {1, cmTrimFree, "mkTrimNoBounding", "&Free"},
    {1, cmTrim4x6, "mkTrim4x6PhotoRatio", "&4 x 6"},
    {1, cmTrim5x7, "mkTrim5x7PhotoRatio", "&5 x 7"},
    {1, cmTrim8x10, "mkTrim8x10PhotoRatio", "&8 x 10"},
    {0, cmRedEye, "mkRedeye", "Remove Red &Eye"},
    {0, cmQuickFix, "mkQuickFix", "&Quick Fix"},
    {0, 0, "N13", "-"},
    {0, 0, "mkChecked", "C&hecked Photos"},
    {1, cmRotateCheckedRight, "mkRotateCHKRight", "Rotate &Right"},
    {1, cmRotateCheckedLeft, "mkRotateCHKLeft", "Rotate &Left"},
    {1, cmMoveChecked, "mkMoveCHK", "&Move or Copy..."},
    {1, cmDeleteChecked, "mkDeleteCHK", "&Delete..."},
    {0, 0, "N14", "-"},
    {0, cmUpload, "mkUpload", "&Upload to Zelvo..."},
    {0, cmShare, "mkShare", "&Share Photos..."},
    {0, cmOrder, "mkOrder", "&Order Prints..."},
};

// The three web entries share one handler, which tells them apart by id.
constexpr MenuEntry kHelp[] = {
    {0, cmContents, "Contents1", "&Contents\tF1"},
    {0, 0, "N15", "-"},
    {0, cmZelvoWebSite, "mkzelvowebsite", "&Zelvo on the Web"},
    {0, cmZelvoSupport, "GotoZelvocomSupportpage1", "Zelvo &Support"},
    {0, cmQuorinWebSite, "mkquorinwebsite", "&Quorin on the Web"},
    {0, 0, "N16", "-"},
    {0, cmAbout, "About1", "&About Kestrune..."},
};

// Same order as the trim entries; PhotoMenuRules checks both lists by the same index, so they have
// to stay in step.
constexpr MenuEntry kCropRatio[] = {
    {0, cmCropFree, "mkNoBound", "&Free"},
    {0, cmCrop4x6, "mk4x6", "&4 x 6"},
    {0, cmCrop5x7, "mk5x7", "&5 x 7"},
    {0, cmCrop8x10, "mk8x10", "&8 x 10"},
};

}  // namespace

// The spans view static tables, so they stay valid for the whole run.
std::span<const MenuEntry> FileMenuTable() { return kFile; }
std::span<const MenuEntry> EditMenuTable() { return kEdit; }
std::span<const MenuEntry> ViewMenuTable() { return kView; }
std::span<const MenuEntry> PhotoMenuTable() { return kPhoto; }
std::span<const MenuEntry> HelpMenuTable() { return kHelp; }
std::span<const MenuEntry> CropRatioMenuTable() { return kCropRatio; }

}  // namespace kestrune
