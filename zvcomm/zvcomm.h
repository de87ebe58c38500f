// zvcomm: the communications module. It speaks the service's XMI protocol over HTTP and HTTPS on
// worker threads of its own and reports to its host through one callback. Every export uses the
// standard Win32 calling convention and returns an HRESULT; texts crossing it are zero-terminated
// UTF-8. Records are packed; their sizes and offsets are those of the 32-bit module (a pointer or
// pointer-sized field is 4 bytes there).
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Special answers of the host callback.
#define ZVC_S_SKIP ((HRESULT)0x00040300L)       // skip this photo / stop this upload exchange
#define ZVC_S_RETRY ((HRESULT)0x00040301L)      // three more attempts for a failed photo
#define ZVC_S_MOREINPUT ((HRESULT)0x00040302L)  // more input follows: ask again

// Success codes chosen by a reply's status word.
#define ZVC_S_SUBERROR ((HRESULT)0x00040303L)
#define ZVC_S_SUBMITTED ((HRESULT)0x00040304L)
#define ZVC_S_PARTIALSHIPPED ((HRESULT)0x00040305L)
#define ZVC_S_SHIPPED ((HRESULT)0x00040306L)

// Failures the module raises by itself (the service's status words give the rest of the block
// 0x80040300 to 0x8004032C).
#define ZVC_E_UNKNOWN ((HRESULT)0x80040300L)            // HTTP status other than 200; unlisted internet error
#define ZVC_E_INVALIDPASSWORD ((HRESULT)0x80040303L)    // told to the host after an empty password
#define ZVC_E_SSLFAIL ((HRESULT)0x80040304L)            // certificate refused
#define ZVC_E_SSLEXPIRED ((HRESULT)0x80040305L)         // certificate revoked
#define ZVC_E_TIMEOUT ((HRESULT)0x8004030BL)            // the service did not answer in time
#define ZVC_E_BADREPLY ((HRESULT)0x8004030EL)           // a reply that is not what was asked for
#define ZVC_E_INVALIDCARD ((HRESULT)0x80040322L)        // card number of four characters or fewer
#define ZVC_E_NOTRESUMABLE ((HRESULT)0x80040328L)       // a transaction that cannot be resumed or loaded
#define ZVC_E_NAMENOTRESOLVED ((HRESULT)0x80040329L)    // host name unknown
#define ZVC_E_CANNOTCONNECT ((HRESULT)0x8004032AL)      // connection refused, reset or lost
#define ZVC_E_CREDENTIALSREFUSED ((HRESULT)0x8004032CL) // empty credentials given by the host

// Events of the host callback.
enum {
  ZVCE_COMMCONNECTSTATUS = 0,
  ZVCE_FILEDOWNLOADBEGIN = 1,
  ZVCE_FILEDOWNLOADEND = 2,
  ZVCE_FILEDOWNLOADPROGRESS = 3,
  ZVCE_PURGETRANSFILE = 4,
  ZVCE_QUERYCOUPONCODE = 5,
  ZVCE_QUERYCREDITCARDINFO = 6,
  ZVCE_QUERYSHIPPINGSEL = 7,
  ZVCE_QUERYUSERPASSWORD = 8,
  ZVCE_SITEBEGINIMGUPLOAD = 9,
  ZVCE_SITEBEGINTRANS = 10,
  ZVCE_SITEENDIMGUPLOAD = 11,
  ZVCE_SITEENDTRANS = 12,
  ZVCE_SITEIMGUPLOADPROGRESS = 13,
  ZVCE_SITERECVADDATA = 14,  // never sent
  ZVCE_SITERECVALBUMDATA = 15,
  ZVCE_SITERECVIMGSTATUS = 16,
  ZVCE_SITERECVPRODDATA = 17,
  ZVCE_SITERECVPROGSTATUSDATA = 18,
  ZVCE_SITERECVPURCHASESUMMARY = 19,
  ZVCE_SITEIMGCOPYCOMPLETE = 20,
  ZVCE_SITESHARECOMPLETE = 21,
  ZVCE_SITEORDERSUBMITTED = 22,
  ZVCE_SITERECVORDEREVENTS = 23,
  ZVCE_SITERESUMETRANS = 24,
  ZVCE_QUERYUSERCREDENTIALS = 25
};

// The host callback: (request or transaction id, or 0 for module-wide events; event; data 1; data 2;
// context). It runs on the module's worker threads.
typedef HRESULT(__stdcall* ZVCCALLBACK)(DWORD id, DWORD event, ULONG_PTR data1, ULONG_PTR data2,
                                        ULONG_PTR context);

#pragma pack(push, 1)

// Given to InitializeZVCOMM; cbSize must be sizeof(ZVCOMMINIT) (32).
typedef struct ZVCOMMINIT {
  DWORD cbSize;
  const char* lpszAppName;        // agent text of the internet session; NULL: the module's name
  ZVCCALLBACK lpfnCallback;       // required
  ULONG_PTR lpvContext;           // handed back with module-wide events
  const char* lpszRegSubkey;      // profile key under HKEY_CURRENT_USER\Software\; required
  const char* lpszTransFilePath;  // transfer folder of the pending-transaction files; required
  DWORD dwMaxTransDirSize;        // size cap of the transfer folder in bytes
  DWORD dwMaxRequests;            // most request jobs at once; 0 means 4
} ZVCOMMINIT;

// Event 25: the host fills the two 256-byte buffers.
typedef struct ZVCCREDENTIALS {
  DWORD dwServerType;  // 1 the web server asked (401), 0 the proxy asked (407)
  char* lpszUserName;
  char* lpszPassword;
  DWORD dwReserved;
} ZVCCREDENTIALS;

// Event 8, data 1.
typedef struct ZVCPASSWORDQUERY {
  const char* lpszUserId;
  HRESULT hrLastResult;  // 0 at first, ZVC_E_INVALIDPASSWORD after an empty answer, else the last failure
  BYTE reserved[8];
} ZVCPASSWORDQUERY;

// Event 12, data 2.
typedef struct ZVCTRANSRESULT {
  const char* lpszSessionId;
  HRESULT hrResult;  // S_OK, S_FALSE when cancelled, or the failure
  BYTE reserved[8];
} ZVCTRANSRESULT;

// Event 15: one per album.
typedef struct ZVCALBUMINFO {
  DWORD cbSize;  // sizeof(ZVCALBUMINFO) (38)
  ULONGLONG ullAlbumId;
  const char* lpszTitle;
  const char* lpszDescription;
  WORD usDay;
  WORD usMonth;
  WORD usYear;
  const char* lpszThumbUrl;  // NULL when the service gives none
  DWORD dwThumbWidth;
  DWORD dwThumbHeight;
} ZVCALBUMINFO;

typedef struct ZVCPRODUCT {
  DWORD cbSize;  // 36
  ULONGLONG ullSku;
  const char* lpszDescription;
  const char* lpszCaption;
  DWORD dwPrice;
  DWORD dwSalePrice;  // 0 when not on sale
  DWORD dwCanGiftWrap;
  WORD usMinLongSide;
  WORD usMinShortSide;
} ZVCPRODUCT;

typedef struct ZVCCOUNTRY {
  DWORD cbSize;  // 11
  char szIsoCode[3];
  const char* lpszName;
} ZVCCOUNTRY;

// Event 17, data 1.
typedef struct ZVCPRODUCTINFO {
  DWORD cbSize;  // 16
  WORD usNumProducts;
  ZVCPRODUCT* lpProducts;
  WORD usNumCountries;
  ZVCCOUNTRY* lpCountries;
} ZVCPRODUCTINFO;

enum { ZVCPS_CURRENT = 0, ZVCPS_UPDATEAVAIL = 1, ZVCPS_FORCEUPDATE = 2 };

// Event 18, data 1.
typedef struct ZVCPROGRAMSTATUS {
  DWORD cbSize;  // 16
  DWORD dwStatus;
  const char* lpszUpdateURL;
  const char* lpszMessage;
} ZVCPROGRAMSTATUS;

// Operation records of SitePerformOperations.

enum { ZVCOT_UPLOAD = 0, ZVCOT_SHARE = 1, ZVCOT_PURCHASE = 2 };
#define ZVC_MAXLISTENTRIES 500

typedef struct ZVCOPERATION {
  DWORD cbSize;  // 12
  DWORD dwType;  // ZVCOT_
  void* lpRecord;
} ZVCOPERATION;

#define ZVCIF_RESERVED 0x0001  // the id was reserved by the order; the file must still be uploaded

typedef struct ZVCIMAGEINFO {
  DWORD cbSize;  // 288
  ULONGLONG ullPhotoId;  // 0: not on the service yet
  DWORD dwWidth;
  DWORD dwHeight;
  DWORD dwFlags;  // ZVCIF_
  DWORD dwReserved;
  char szPath[260];  // its base name without extension is the caption
} ZVCIMAGEINFO;

typedef struct ZVCUPLOADINFO {
  DWORD cbSize;
  WORD usNumImages;
  ULONGLONG ullAlbumId;  // 0: a new album from the name, description and date below
  const char* lpszAlbumName;
  const char* lpszAlbumDesc;
  WORD usDay;
  WORD usMonth;  // 0: no date
  WORD usYear;
  const char* lpszUploadSource;
  ULONG_PTR dwPurchaseLink;  // host: non-zero when the photos belong to the purchase
  ZVCIMAGEINFO* lpImages[ZVC_MAXLISTENTRIES];
} ZVCUPLOADINFO;

typedef struct ZVCSHAREINFO {
  DWORD cbSize;
  DWORD dwUseUploadAlbum;  // non-zero: share the album of this transaction's upload
  ULONGLONG ullAlbumId;    // in the module's copy with dwUseUploadAlbum set: the link to the upload copy
  const char* lpszSubject;
  const char* lpszMessage;
  DWORD dwConfirm;
  DWORD dwAnonymous;
  WORD usNumAddresses;
  const char* lpszAddresses[ZVC_MAXLISTENTRIES];
} ZVCSHAREINFO;

typedef struct ZVCADDRESS {
  DWORD cbSize;
  ULONGLONG ullAddressId;
  const char* lpszFirstName;
  const char* lpszLastName;
  const char* lpszExtra1;  // carried and archived, not sent
  const char* lpszStreet1;
  const char* lpszStreet2;
  const char* lpszCity;
  const char* lpszState;
  const char* lpszPostalCode;
  char szCountry[3];  // ISO code; empty means "US" for a shipping address
  const char* lpszPhone;
  const char* lpszExtra2;  // carried and archived, not sent
  BYTE bUnused;
} ZVCADDRESS;

#define ZVCPIF_IMAGEINDEXES 0x0001  // the entries are indexes into the upload's images
#define ZVCPIF_TRIM 0x0002

typedef union ZVCPURCHASEPHOTO {
  ULONGLONG ullPhotoId;
  struct {
    DWORD dwImageIndex;
    DWORD dwUnused;
  } index;
} ZVCPURCHASEPHOTO;

typedef struct ZVCPURCHASEITEM {
  DWORD cbSize;
  ULONGLONG ullSku;
  WORD usQuantity;
  WORD usNumPhotos;
  WORD usFlags;  // ZVCPIF_
  ZVCPURCHASEPHOTO photos[ZVC_MAXLISTENTRIES];
} ZVCPURCHASEITEM;

typedef struct ZVCPURCHASEINFO {
  DWORD cbSize;
  DWORD dwNumAddresses;
  ZVCADDRESS** lppShipAddresses;
  ZVCADDRESS* lpBillAddress;  // NULL: the module reserves a blank one for the card question
  ULONGLONG ullOrderId;       // out
  char szMaskedCard[32];      // out
  DWORD dwTotal;              // out, cents
  ULONG_PTR dwUploadLink;     // host: non-zero when items refer to the upload's images
  DWORD dwNumItems;
  ZVCPURCHASEITEM* lpItems[ZVC_MAXLISTENTRIES];
} ZVCPURCHASEINFO;

// The information block of a transaction: this header, the operation blocks, then the user id and
// the source id texts, all in one allocation.
typedef struct ZVCOPBLOCK {
  DWORD cbSize;  // size of the copy + 12
  DWORD dwType;  // ZVCOT_
  void* lpCopy;  // the copy of the host record, right after this header
} ZVCOPBLOCK;

typedef struct ZVCTRANSINFO {
  DWORD cbSize;  // total size of the information block
  DWORD dwTransId;
  char* lpszUserId;
  char* lpszSourceId;
  SYSTEMTIME stStart;
  SYSTEMTIME stEnd;
  WORD usNumOps;
  ZVCOPBLOCK* lpOps[1];  // usNumOps entries
} ZVCTRANSINFO;

// Event 20, data 1.
typedef struct ZVCCOPYCOMPLETE {
  DWORD cbSize;  // 22
  ULONGLONG ullAlbumId;
  WORD usCount;
  ZVCIMAGEINFO** lppImages;
  DWORD* lpdwStatus;
} ZVCCOPYCOMPLETE;

// Purchase dialogue records.

typedef struct ZVCSHIPPINGOPTION {
  DWORD cbSize;  // 24
  ULONGLONG ullShipCode;
  const char* lpszTitle;
  const char* lpszDescription;
  DWORD dwPrice;
} ZVCSHIPPINGOPTION;

typedef struct ZVCSHIPPINGINFO {
  DWORD cbSize;  // 26
  ULONGLONG ullAddressId;
  ULONGLONG ullShipCode;  // the host writes the chosen option's code
  WORD usNumOptions;
  ZVCSHIPPINGOPTION* lpOptions;
} ZVCSHIPPINGINFO;

enum { ZVCCT_AMEX = 0, ZVCCT_DISCOVER = 1, ZVCCT_MASTERCARD = 2, ZVCCT_VISA = 3 };

typedef struct ZVCCARDINFO {
  DWORD cbSize;  // 56
  const char* lpszUserId;
  const char* lpszName;  // set by the host
  ZVCADDRESS* lpBillAddress;
  DWORD dwCardType;  // ZVCCT_
  char szNumber[32];
  WORD usExpMonth;
  WORD usExpYear;
} ZVCCARDINFO;

typedef struct ZVCSUMMARYITEM {
  DWORD cbSize;  // 38
  DWORD dwType;  // 0 prints, 1 frames, 2 cards, 3 custom cards
  const char* lpszDesc;
  DWORD dwQuantity;
  DWORD dwPriceEach;
  DWORD dwTotal;
  const char* lpszThumbUrl;
  ULONGLONG ullPhotoId;
  WORD usFlags;  // bit 0 trim, bit 1 taxable
} ZVCSUMMARYITEM;

typedef struct ZVCCREDIT {
  DWORD cbSize;  // 16
  const char* lpszDesc;
  DWORD dwAmount;
  DWORD dwType;  // 0 print, 1 frame, 2 card, 3 custom cards, 4 shipping
} ZVCCREDIT;

typedef struct ZVCTAX {
  DWORD cbSize;  // 12
  const char* lpszDesc;
  DWORD dwAmount;
} ZVCTAX;

typedef struct ZVCRECIPIENT {
  DWORD cbSize;  // 96
  ZVCADDRESS address;
  WORD usNumCredits;
  ZVCCREDIT* lpCredits;
  WORD usNumTaxes;
  ZVCTAX* lpTaxes;
  const char* lpszShipDesc;
  DWORD dwShipPrice;
  DWORD dwSubtotal1;
  DWORD dwSubtotal2;
  DWORD dwSubtotal3;
  DWORD dwTotal;
} ZVCRECIPIENT;

typedef struct ZVCORDERSUMMARY {
  DWORD cbSize;  // 24
  DWORD ulNumItems;
  ZVCSUMMARYITEM* lpItems;
  DWORD ulNumRecipients;
  ZVCRECIPIENT* lpRecipients;
  DWORD ulGrandTotal;
} ZVCORDERSUMMARY;

#pragma pack(pop)

// Life cycle.
HRESULT __stdcall InitializeZVCOMM(const ZVCOMMINIT* init);
HRESULT __stdcall UninitializeZVCOMM(BOOL force);

// Connection.
HRESULT __stdcall CommConnect(void);
HRESULT __stdcall CommDisconnect(void);

// Sessions (these block until the service has answered).
HRESULT __stdcall SiteLogin(const char* sourceId, const char* userId, const char* password, DWORD* session);
HRESULT __stdcall SiteLogoff(DWORD session);
HRESULT __stdcall SiteCreateUserAccount(const char* sourceId, const char* email, const char* firstName,
                                        const char* password, BOOL notifications);

// Queries and downloads: each answers with one event carrying the request id.
HRESULT __stdcall SiteQueryAlbums(DWORD session, DWORD* requestId, ULONG_PTR context);
HRESULT __stdcall SiteQueryImagesStatus(DWORD session, const ULONGLONG* photoIds, WORD count, DWORD* requestId,
                                        ULONG_PTR context);
HRESULT __stdcall SiteQueryProductInfo(DWORD session, DWORD* requestId, ULONG_PTR context);
HRESULT __stdcall SiteQueryProgramStatus(const char* source, const char* affiliate, DWORD valueLow,
                                         DWORD valueHigh, DWORD* requestId, ULONG_PTR context);
HRESULT __stdcall CommDownloadFile(const char* url, const char* localPath, DWORD* requestId, ULONG_PTR context);

// Transaction information.
HRESULT __stdcall TransQueryPendingTransactionInfoSize(DWORD transId, DWORD* size);
HRESULT __stdcall TransQueryPendingTransactionInfo(DWORD transId, void* buffer);
HRESULT __stdcall SitePerformOperations(DWORD session, const ZVCOPERATION* operations, WORD count, DWORD* transId,
                                        ULONG_PTR context);
HRESULT __stdcall TransGetPendingTransaction(DWORD* transId);
HRESULT __stdcall TransResumePendingTransaction(DWORD transId);
HRESULT __stdcall TransCancelPendingTransaction(DWORD transId);

// Reserved: always E_NOTIMPL.
HRESULT __stdcall CommGetConnectionMetrics(DWORD reserved);
HRESULT __stdcall TransSuspendTransaction(DWORD reserved);
HRESULT __stdcall CommUpdateFile(DWORD reserved1, DWORD reserved2, DWORD reserved3, DWORD reserved4);
HRESULT __stdcall CommUploadFile(DWORD reserved1, DWORD reserved2, DWORD reserved3, DWORD reserved4);
HRESULT __stdcall SiteQueryAdMessage(DWORD reserved1, DWORD reserved2, DWORD reserved3, DWORD reserved4);
// Does nothing.
void __stdcall PendingTransactionCheck(DWORD reserved1, DWORD reserved2, DWORD reserved3, DWORD reserved4);

#ifdef __cplusplus
}
#endif
