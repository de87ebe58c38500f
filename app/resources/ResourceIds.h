// Ids and names of everything the program takes from its resource library Kestrune.dll.
#pragma once

namespace kestrune::res {

// The string ids, named as in the string table.
enum StringId : unsigned {
#define KR_STRING(name, id, parameters, text) name = id,
#include "app/resources/StringTable.inc"
#undef KR_STRING
};

// The custom version of the identity: the shipped library has none, so the identity's is empty.
inline constexpr unsigned IdentityCustomVersion = 12;

// Picture resources (type "JPEG") and the text resource (type "TEXT").
inline constexpr const char* kSplashPicture = "SPLASHJPEG";
inline constexpr const char* kScreenSaverSamples[] = {"SSSAMPLE1", "SSSAMPLE2"};
inline constexpr const char* kNewAlbumPicture = "NEWALBUM";
inline constexpr const char* kWizardPictures[] = {"UPLOADWIZ", "SHAREWIZ", "BUYWIZ"};  // upload, share, buy
inline constexpr const char* kSelectionPictures[] = {"UPLOADSEL", "SHARESEL", "BUYSEL"};
inline constexpr const char* kUploadPromotions[] = {"UPLPROMO1", "UPLPROMO2", "UPLPROMO3", "UPLPROMO4", "UPLPROMO5"};
inline constexpr const char* kTermsOfServiceText = "TOSTEXT";

}  // namespace kestrune::res
