// Compile-time checks that every record of the interface has the byte layout its peers expect. The
// layouts are those of the 32-bit module; records without pointers are checked in every build.
#include "zvcomm/zvcomm.h"

#include <cstddef>

// Each check names the record and field in its message, so a failing build points at the field
// whose offset moved. Offsets are bytes from the start of the record.
#define ZVC_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

// Every record whose fields are checked has its first checked field at offset 4; the first four
// bytes are not checked here. The offsets leave no alignment gaps: the eight bytes from ullPhotoId
// at 4 to dwWidth at 12 start on a four-byte boundary.
static_assert(sizeof(ZVCIMAGEINFO) == 288);
ZVC_AT(ZVCIMAGEINFO, ullPhotoId, 4);
ZVC_AT(ZVCIMAGEINFO, dwWidth, 12);
ZVC_AT(ZVCIMAGEINFO, dwHeight, 16);
ZVC_AT(ZVCIMAGEINFO, dwFlags, 20);
ZVC_AT(ZVCIMAGEINFO, dwReserved, 24);
// From szPath at 28 to the end of the 288-byte record there are 260 bytes.
ZVC_AT(ZVCIMAGEINFO, szPath, 28);

// Only the size of ZVCPURCHASEPHOTO is checked, not any of its fields.
static_assert(sizeof(ZVCPURCHASEPHOTO) == 8);
static_assert(sizeof(ZVCPURCHASEITEM) == 4018);
ZVC_AT(ZVCPURCHASEITEM, ullSku, 4);
ZVC_AT(ZVCPURCHASEITEM, usQuantity, 12);
ZVC_AT(ZVCPURCHASEITEM, usNumPhotos, 14);
ZVC_AT(ZVCPURCHASEITEM, usFlags, 16);
// From photos at 18 to the end of the 4018-byte record there are 4000 bytes. The three fields
// before it are two bytes apart (12, 14, 16).
ZVC_AT(ZVCPURCHASEITEM, photos, 18);

#if defined(_WIN32) && !defined(_WIN64)

// These records are checked only in a 32-bit build. There, lpszAppName at 4 and lpfnCallback at 8
// are four bytes apart, an offset a 64-bit build would not give.
static_assert(sizeof(ZVCOMMINIT) == 32);
ZVC_AT(ZVCOMMINIT, lpszAppName, 4);
ZVC_AT(ZVCOMMINIT, lpfnCallback, 8);
ZVC_AT(ZVCOMMINIT, lpvContext, 12);
ZVC_AT(ZVCOMMINIT, lpszRegSubkey, 16);
ZVC_AT(ZVCOMMINIT, lpszTransFilePath, 20);
ZVC_AT(ZVCOMMINIT, dwMaxTransDirSize, 24);
ZVC_AT(ZVCOMMINIT, dwMaxRequests, 28);

static_assert(sizeof(ZVCCREDENTIALS) == 16);
ZVC_AT(ZVCCREDENTIALS, lpszUserName, 4);
ZVC_AT(ZVCCREDENTIALS, lpszPassword, 8);
ZVC_AT(ZVCCREDENTIALS, dwReserved, 12);

static_assert(sizeof(ZVCPASSWORDQUERY) == 16);
// ZVCPASSWORDQUERY and ZVCTRANSRESULT have the same shape: a result at 4, then eight bytes named
// reserved up to the 16-byte end.
ZVC_AT(ZVCPASSWORDQUERY, hrLastResult, 4);
ZVC_AT(ZVCPASSWORDQUERY, reserved, 8);
static_assert(sizeof(ZVCTRANSRESULT) == 16);
ZVC_AT(ZVCTRANSRESULT, hrResult, 4);
ZVC_AT(ZVCTRANSRESULT, reserved, 8);

// Fields follow each other without padding: lpszThumbUrl at 26 comes straight after the two-byte
// usYear at 24, so it is not on a four-byte boundary.
static_assert(sizeof(ZVCALBUMINFO) == 38);
ZVC_AT(ZVCALBUMINFO, ullAlbumId, 4);
ZVC_AT(ZVCALBUMINFO, lpszTitle, 12);
ZVC_AT(ZVCALBUMINFO, lpszDescription, 16);
ZVC_AT(ZVCALBUMINFO, usDay, 20);
ZVC_AT(ZVCALBUMINFO, usMonth, 22);
ZVC_AT(ZVCALBUMINFO, usYear, 24);
ZVC_AT(ZVCALBUMINFO, lpszThumbUrl, 26);
ZVC_AT(ZVCALBUMINFO, dwThumbWidth, 30);
ZVC_AT(ZVCALBUMINFO, dwThumbHeight, 34);

static_assert(sizeof(ZVCPRODUCT) == 36);
ZVC_AT(ZVCPRODUCT, ullSku, 4);
ZVC_AT(ZVCPRODUCT, lpszDescription, 12);
ZVC_AT(ZVCPRODUCT, lpszCaption, 16);
ZVC_AT(ZVCPRODUCT, dwPrice, 20);
ZVC_AT(ZVCPRODUCT, dwSalePrice, 24);
ZVC_AT(ZVCPRODUCT, dwCanGiftWrap, 28);
ZVC_AT(ZVCPRODUCT, usMinLongSide, 32);
ZVC_AT(ZVCPRODUCT, usMinShortSide, 34);
// szIsoCode takes the three bytes from 4 to 7. That puts lpszName at the odd offset 7 and makes
// the record 11 bytes.
static_assert(sizeof(ZVCCOUNTRY) == 11);
ZVC_AT(ZVCCOUNTRY, szIsoCode, 4);
ZVC_AT(ZVCCOUNTRY, lpszName, 7);
static_assert(sizeof(ZVCPRODUCTINFO) == 16);
ZVC_AT(ZVCPRODUCTINFO, usNumProducts, 4);
ZVC_AT(ZVCPRODUCTINFO, lpProducts, 6);
ZVC_AT(ZVCPRODUCTINFO, usNumCountries, 10);
ZVC_AT(ZVCPRODUCTINFO, lpCountries, 12);

static_assert(sizeof(ZVCPROGRAMSTATUS) == 16);
ZVC_AT(ZVCPROGRAMSTATUS, dwStatus, 4);
ZVC_AT(ZVCPROGRAMSTATUS, lpszUpdateURL, 8);
ZVC_AT(ZVCPROGRAMSTATUS, lpszMessage, 12);

static_assert(sizeof(ZVCOPERATION) == 12);
ZVC_AT(ZVCOPERATION, dwType, 4);
ZVC_AT(ZVCOPERATION, lpRecord, 8);

// ZVCUPLOADINFO, ZVCSHAREINFO and ZVCPURCHASEINFO each have 2000 bytes after their last checked
// field: lpImages at 36 of 2036, lpszAddresses at 34 of 2034, and lpItems at 68 of 2068.
static_assert(sizeof(ZVCUPLOADINFO) == 2036);
ZVC_AT(ZVCUPLOADINFO, usNumImages, 4);
ZVC_AT(ZVCUPLOADINFO, ullAlbumId, 6);
ZVC_AT(ZVCUPLOADINFO, lpszAlbumName, 14);
ZVC_AT(ZVCUPLOADINFO, lpszAlbumDesc, 18);
ZVC_AT(ZVCUPLOADINFO, usDay, 22);
ZVC_AT(ZVCUPLOADINFO, usMonth, 24);
ZVC_AT(ZVCUPLOADINFO, usYear, 26);
ZVC_AT(ZVCUPLOADINFO, lpszUploadSource, 28);
ZVC_AT(ZVCUPLOADINFO, dwPurchaseLink, 32);
ZVC_AT(ZVCUPLOADINFO, lpImages, 36);

static_assert(sizeof(ZVCSHAREINFO) == 2034);
ZVC_AT(ZVCSHAREINFO, dwUseUploadAlbum, 4);
ZVC_AT(ZVCSHAREINFO, ullAlbumId, 8);
ZVC_AT(ZVCSHAREINFO, lpszSubject, 16);
ZVC_AT(ZVCSHAREINFO, lpszMessage, 20);
ZVC_AT(ZVCSHAREINFO, dwConfirm, 24);
ZVC_AT(ZVCSHAREINFO, dwAnonymous, 28);
ZVC_AT(ZVCSHAREINFO, usNumAddresses, 32);
ZVC_AT(ZVCSHAREINFO, lpszAddresses, 34);

static_assert(sizeof(ZVCADDRESS) == 56);
ZVC_AT(ZVCADDRESS, ullAddressId, 4);
ZVC_AT(ZVCADDRESS, lpszFirstName, 12);
ZVC_AT(ZVCADDRESS, lpszLastName, 16);
ZVC_AT(ZVCADDRESS, lpszExtra1, 20);
ZVC_AT(ZVCADDRESS, lpszStreet1, 24);
ZVC_AT(ZVCADDRESS, lpszStreet2, 28);
ZVC_AT(ZVCADDRESS, lpszCity, 32);
ZVC_AT(ZVCADDRESS, lpszState, 36);
ZVC_AT(ZVCADDRESS, lpszPostalCode, 40);
// szCountry takes the three bytes from 44 to 47, the same width as szIsoCode in ZVCCOUNTRY.
ZVC_AT(ZVCADDRESS, szCountry, 44);
ZVC_AT(ZVCADDRESS, lpszPhone, 47);
ZVC_AT(ZVCADDRESS, lpszExtra2, 51);

static_assert(sizeof(ZVCPURCHASEINFO) == 2068);
ZVC_AT(ZVCPURCHASEINFO, dwNumAddresses, 4);
ZVC_AT(ZVCPURCHASEINFO, lppShipAddresses, 8);
ZVC_AT(ZVCPURCHASEINFO, lpBillAddress, 12);
ZVC_AT(ZVCPURCHASEINFO, ullOrderId, 16);
// szMaskedCard spans the 32 bytes from 24 to 56, the same width as szNumber in ZVCCARDINFO (20 to
// 52).
ZVC_AT(ZVCPURCHASEINFO, szMaskedCard, 24);
ZVC_AT(ZVCPURCHASEINFO, dwTotal, 56);
ZVC_AT(ZVCPURCHASEINFO, dwUploadLink, 60);
ZVC_AT(ZVCPURCHASEINFO, dwNumItems, 64);
ZVC_AT(ZVCPURCHASEINFO, lpItems, 68);

static_assert(sizeof(ZVCOPBLOCK) == 12);
ZVC_AT(ZVCOPBLOCK, dwType, 4);
ZVC_AT(ZVCOPBLOCK, lpCopy, 8);
// Only the field offsets of ZVCTRANSINFO are checked here. stStart and stEnd take 16 bytes each
// (16 to 32 and 32 to 48), and usNumOps at 48 takes two bytes before lpOps at 50.
ZVC_AT(ZVCTRANSINFO, dwTransId, 4);
ZVC_AT(ZVCTRANSINFO, lpszUserId, 8);
ZVC_AT(ZVCTRANSINFO, lpszSourceId, 12);
ZVC_AT(ZVCTRANSINFO, stStart, 16);
ZVC_AT(ZVCTRANSINFO, stEnd, 32);
ZVC_AT(ZVCTRANSINFO, usNumOps, 48);
ZVC_AT(ZVCTRANSINFO, lpOps, 50);

static_assert(sizeof(ZVCCOPYCOMPLETE) == 22);
ZVC_AT(ZVCCOPYCOMPLETE, ullAlbumId, 4);
ZVC_AT(ZVCCOPYCOMPLETE, usCount, 12);
ZVC_AT(ZVCCOPYCOMPLETE, lppImages, 14);
ZVC_AT(ZVCCOPYCOMPLETE, lpdwStatus, 18);

static_assert(sizeof(ZVCSHIPPINGOPTION) == 24);
ZVC_AT(ZVCSHIPPINGOPTION, ullShipCode, 4);
ZVC_AT(ZVCSHIPPINGOPTION, lpszTitle, 12);
ZVC_AT(ZVCSHIPPINGOPTION, lpszDescription, 16);
ZVC_AT(ZVCSHIPPINGOPTION, dwPrice, 20);
static_assert(sizeof(ZVCSHIPPINGINFO) == 26);
ZVC_AT(ZVCSHIPPINGINFO, ullAddressId, 4);
ZVC_AT(ZVCSHIPPINGINFO, ullShipCode, 12);
ZVC_AT(ZVCSHIPPINGINFO, usNumOptions, 20);
ZVC_AT(ZVCSHIPPINGINFO, lpOptions, 22);

static_assert(sizeof(ZVCCARDINFO) == 56);
ZVC_AT(ZVCCARDINFO, lpszUserId, 4);
ZVC_AT(ZVCCARDINFO, lpszName, 8);
ZVC_AT(ZVCCARDINFO, lpBillAddress, 12);
ZVC_AT(ZVCCARDINFO, dwCardType, 16);
ZVC_AT(ZVCCARDINFO, szNumber, 20);
ZVC_AT(ZVCCARDINFO, usExpMonth, 52);
ZVC_AT(ZVCCARDINFO, usExpYear, 54);

static_assert(sizeof(ZVCSUMMARYITEM) == 38);
ZVC_AT(ZVCSUMMARYITEM, dwType, 4);
ZVC_AT(ZVCSUMMARYITEM, lpszDesc, 8);
ZVC_AT(ZVCSUMMARYITEM, dwQuantity, 12);
ZVC_AT(ZVCSUMMARYITEM, dwPriceEach, 16);
ZVC_AT(ZVCSUMMARYITEM, dwTotal, 20);
ZVC_AT(ZVCSUMMARYITEM, lpszThumbUrl, 24);
ZVC_AT(ZVCSUMMARYITEM, ullPhotoId, 28);
ZVC_AT(ZVCSUMMARYITEM, usFlags, 36);
static_assert(sizeof(ZVCCREDIT) == 16);
ZVC_AT(ZVCCREDIT, lpszDesc, 4);
ZVC_AT(ZVCCREDIT, dwAmount, 8);
ZVC_AT(ZVCCREDIT, dwType, 12);
static_assert(sizeof(ZVCTAX) == 12);
ZVC_AT(ZVCTAX, lpszDesc, 4);
ZVC_AT(ZVCTAX, dwAmount, 8);
static_assert(sizeof(ZVCRECIPIENT) == 96);
// The 56 bytes from address at 4 to usNumCredits at 60 match the size asserted for ZVCADDRESS.
ZVC_AT(ZVCRECIPIENT, address, 4);
ZVC_AT(ZVCRECIPIENT, usNumCredits, 60);
ZVC_AT(ZVCRECIPIENT, lpCredits, 62);
ZVC_AT(ZVCRECIPIENT, usNumTaxes, 66);
ZVC_AT(ZVCRECIPIENT, lpTaxes, 68);
ZVC_AT(ZVCRECIPIENT, lpszShipDesc, 72);
ZVC_AT(ZVCRECIPIENT, dwShipPrice, 76);
ZVC_AT(ZVCRECIPIENT, dwSubtotal1, 80);
ZVC_AT(ZVCRECIPIENT, dwSubtotal2, 84);
ZVC_AT(ZVCRECIPIENT, dwSubtotal3, 88);
ZVC_AT(ZVCRECIPIENT, dwTotal, 92);
// The fields of ZVCORDERSUMMARY are four bytes apart, at 4, 8, 12, 16 and 20, and the last one
// ends the 24-byte record.
static_assert(sizeof(ZVCORDERSUMMARY) == 24);
ZVC_AT(ZVCORDERSUMMARY, ulNumItems, 4);
ZVC_AT(ZVCORDERSUMMARY, lpItems, 8);
ZVC_AT(ZVCORDERSUMMARY, ulNumRecipients, 12);
ZVC_AT(ZVCORDERSUMMARY, lpRecipients, 16);
ZVC_AT(ZVCORDERSUMMARY, ulGrandTotal, 20);

#endif
