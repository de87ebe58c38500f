// The upload and share operations of a transaction.
#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/TransOp.h"
#include "zvcomm/Transaction.h"

#include <map>
#include <vector>

namespace {

constexpr WORD kDone = 2;
constexpr WORD kUploadStage = 4;
// UploadOne tries a photo kAttempts times. Between tries it pauses kRetryPauseSeconds, checking
// control every kWaitStepMs, so a cancel or stop is seen within about a quarter second of the
// pause.
constexpr int kAttempts = 3;
constexpr DWORD kRetryPauseSeconds = 5;
constexpr DWORD kWaitStepMs = 250;

// FILETIME counts 100-ns intervals, so dividing by 10,000,000 gives whole seconds of wall-clock
// time. Callers only use differences of two readings.
ULONGLONG WallSeconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000000ull;
}

// The base name of a path without its extension.
std::string Caption(const char* path) {
  // The folder part is cut before the extension is looked for. For "C:\pics.old\beach 1.jpg" the
  // dot in "pics.old" is never seen, and the result is "beach 1". "a.b.c" gives "a.b", and a name
  // without a dot stays whole.
  std::string name(path);
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

void CTransImgUpload::Run() {
  ZVCUPLOADINFO& upload = Upload();
  // A dwPurchaseLink of 1 is replaced by the pointer FindCopy returns for the transaction's
  // purchase copy. UploadStage later reads the field as a ZVCPURCHASEINFO pointer to get its order
  // id.
  if (upload.dwPurchaseLink == 1) {
    upload.dwPurchaseLink = reinterpret_cast<ULONG_PTR>(owner_.FindCopy(ZVCOT_PURCHASE));
  }
  // Each pass runs the stage status_ names, and the stages move status_ on. The loop ends only
  // when UploadStage sets kDone, or when a stage throws.
  while (status_ != kDone) {
    switch (status_) {
      case kCopyStage:
        CopyStage();
        break;
      case kUploadStage:
        UploadStage();
        break;
      // An interrupted operation resumes the stage it was in. Resuming the upload stage first asks
      // the service which reserved photos it already holds.
      case kOpInterrupted:
        status_ = previous_;
        previous_ = kNoStatus;
        if (status_ == kUploadStage) CheckReserved();
        break;
      // Any other status is handled only by saving and checking control.
      default:
        owner_.SaveAndCheck();
        break;
    }
  }
}

void CTransImgUpload::CopyStage() {
  ZVCUPLOADINFO& upload = Upload();
  // photos maps each photo id to the status CopyPhotos fills in. firstImage keeps the first image
  // seen for an id, because emplace does not replace, so two images with one id are copied and
  // reported once.
  std::map<ULONGLONG, DWORD> photos;
  std::map<ULONGLONG, ZVCIMAGEINFO*> firstImage;
  for (WORD i = 0; i < upload.usNumImages; ++i) {
    ZVCIMAGEINFO* image = upload.lpImages[i];
    if (!OnService(*image)) continue;
    photos.emplace(image->ullPhotoId, 0);
    firstImage.emplace(image->ullPhotoId, image);
  }
  if (!photos.empty()) {
    // The album name goes along only while ullAlbumId is 0. CopyPhotos takes the album id by
    // address, and the notification below reports the id as it stands afterwards.
    owner_.Site().CopyPhotos(owner_.Session(), &upload.ullAlbumId, upload.ullAlbumId ? nullptr : upload.lpszAlbumName,
                             upload.lpszAlbumDesc, upload.usMonth, upload.usDay, upload.usYear, photos);
    std::vector<ZVCIMAGEINFO*> images;
    std::vector<DWORD> statuses;
    // The two arrays run index for index in ascending photo id order, the map's order. They stay
    // alive until NotifyOp returns.
    for (const auto& [photo, status] : photos) {
      images.push_back(firstImage[photo]);
      statuses.push_back(status);
    }
    ZVCCOPYCOMPLETE complete{};
    complete.cbSize = sizeof complete;
    complete.ullAlbumId = upload.ullAlbumId;
    complete.usCount = static_cast<WORD>(images.size());
    complete.lppImages = images.data();
    complete.lpdwStatus = statuses.data();
    owner_.NotifyOp(ZVCE_SITEIMGCOPYCOMPLETE, reinterpret_cast<ULONG_PTR>(&complete), 0);
  }
  // This is reached also when no image was on the service. The new stage is saved before any
  // upload begins.
  status_ = kUploadStage;
  owner_.SaveAndCheck();
}

void CTransImgUpload::CheckReserved() {
  ZVCUPLOADINFO& upload = Upload();
  std::vector<ULONGLONG> reserved;
  for (WORD i = 0; i < upload.usNumImages; ++i) {
    // Only images that already have a photo id and still carry ZVCIF_RESERVED are asked about.
    if (upload.lpImages[i]->ullPhotoId != 0 && (upload.lpImages[i]->dwFlags & ZVCIF_RESERVED)) {
      reserved.push_back(upload.lpImages[i]->ullPhotoId);
    }
  }
  if (reserved.empty()) return;
  std::vector<DWORD> known;
  std::vector<std::pair<ULONGLONG, ULONGLONG>> albums;
  try {
    owner_.Site().GetPhotoStatus(owner_.Session(), reserved.data(), static_cast<WORD>(reserved.size()), known, albums);
  } catch (const CommError& e) {
    // A CommError with a non-failing code, such as a cancel, goes on up unchanged. Any failing
    // lookup becomes ZVC_E_NOTRESUMABLE.
    if (!FAILED(e.hr())) throw;
    ThrowHr(ZVC_E_NOTRESUMABLE);
  }
  // known is read index for index with reserved. An image whose id the service reports as known
  // loses its reserved flag.
  for (WORD i = 0; i < upload.usNumImages; ++i) {
    ZVCIMAGEINFO& image = *upload.lpImages[i];
    for (size_t k = 0; k < reserved.size(); ++k) {
      if (known[k] && image.ullPhotoId == reserved[k]) image.dwFlags &= ~ZVCIF_RESERVED;
    }
  }
}

void CTransImgUpload::UploadStage() {
  ZVCUPLOADINFO& upload = Upload();
  const WORD count = upload.usNumImages;
  WORD number = 1;
  // number starts at 1 plus the images already on the service, so it is the 1-based position of
  // the next photo uploaded. With 5 images of which 2 are on the service, the first upload is
  // number 3.
  for (WORD i = 0; i < count; ++i) number += OnService(*upload.lpImages[i]) ? 1 : 0;
  const auto* purchase = reinterpret_cast<const ZVCPURCHASEINFO*>(upload.dwPurchaseLink);
  const ULONGLONG orderId = purchase ? purchase->ullOrderId : 0;
  while (currentImage_ < count) {
    ZVCIMAGEINFO& image = *upload.lpImages[currentImage_];
    // position packs the total into the high 16 bits and the number into the low ones. For
    // example, 5 images and number 3 give 0x50003.
    const ULONG_PTR position = (static_cast<ULONG_PTR>(count) << 16) | number;
    // Images on the service, and those the host answers with ZVC_S_SKIP, are passed over without
    // moving number. currentImage_ is also what Progress uses to name the image being sent.
    if (OnService(image) ||
        owner_.NotifyOp(ZVCE_SITEBEGINIMGUPLOAD, reinterpret_cast<ULONG_PTR>(&image), position) == ZVC_S_SKIP) {
      ++currentImage_;
      continue;
    }
    UploadOne(image, orderId);
    // The photo is now on the service, so its reservation no longer applies.
    image.dwFlags &= ~ZVCIF_RESERVED;
    // Past this image before the save: whatever the save raises, the photo is on the service.
    ++currentImage_;
    owner_.SaveAndCheck();
    owner_.NotifyOp(ZVCE_SITEENDIMGUPLOAD, reinterpret_cast<ULONG_PTR>(&image), S_OK);
    ++number;
  }
  status_ = kDone;
}

void CTransImgUpload::UploadOne(ZVCIMAGEINFO& image, ULONGLONG orderId) {
  ZVCUPLOADINFO& upload = Upload();
  const std::string caption = Caption(image.szPath);
  int attempts = 0;
  for (;;) {
    CCommMgr::NewAlbum album;
    // The new-album details go only while no album id exists. Otherwise album stays
    // default-constructed.
    if (upload.ullAlbumId == 0) {
      album = {upload.lpszAlbumName ? upload.lpszAlbumName : "", upload.lpszAlbumDesc, upload.usMonth, upload.usDay,
               upload.usYear};
    }
    // Guarded turns whatever the upload raises into an HRESULT, so failures can be retried here
    // instead of leaving the stage.
    const HRESULT result = Guarded([&] {
      owner_.Site().UploadPhoto(owner_.Session(), upload.lpszUploadSource, orderId, &image.ullPhotoId,
                                &upload.ullAlbumId, album, -1, image.szPath, caption, *this);
      return S_OK;
    });
    if (result == S_OK) return;
    if (!FAILED(result)) ThrowHr(result);  // cancel, suspend or stop
    // After a first or second failure it waits 5 seconds and tries again. CheckControl during the
    // pause lets a cancel, suspend or stop take effect.
    if (++attempts < kAttempts) {
      const ULONGLONG start = WallSeconds();
      while (WallSeconds() - start < kRetryPauseSeconds) {
        owner_.CheckControl();
        Sleep(kWaitStepMs);
      }
      continue;
    }
    // After the third failure the host decides. ZVC_S_RETRY starts a fresh round of three tries;
    // any other answer raises the upload's error.
    const HRESULT answer = owner_.NotifyOp(ZVCE_SITEENDIMGUPLOAD, reinterpret_cast<ULONG_PTR>(&image), HrData(result));
    if (answer != ZVC_S_RETRY) ThrowHr(result);
    attempts = 0;
  }
}

bool CTransImgUpload::Progress(ULONGLONG fileLength, ULONGLONG sent) {
  // Control is checked first, so a cancel or stop takes effect between pieces of the file.
  owner_.CheckControl();
  ZVCUPLOADINFO& upload = Upload();
  // Progress is in hundredths of a percent: 4096 of 10000 bytes gives 4096, that is 40.96%. An
  // empty file counts as 10000.
  const ULONGLONG hundredths = fileLength ? sent * 10000 / fileLength : 10000;
  const HRESULT answer = owner_.NotifyOp(ZVCE_SITEIMGUPLOADPROGRESS,
                                         reinterpret_cast<ULONG_PTR>(upload.lpImages[currentImage_]),
                                         static_cast<ULONG_PTR>(hundredths));
  // false is returned only when the host answers ZVC_S_SKIP.
  return answer != ZVC_S_SKIP;
}

void CTransShare::Run() {
  // done_ is set and saved once the share has gone through, so any later Run does nothing.
  if (done_) return;
  const auto& share = *static_cast<const ZVCSHAREINFO*>(Copy());
  ULONGLONG albumId = share.ullAlbumId;
  // With dwUseUploadAlbum set, the album comes from the transaction's upload copy, or is 0 when
  // there is none.
  if (share.dwUseUploadAlbum) {
    const auto* upload = static_cast<const ZVCUPLOADINFO*>(owner_.FindCopy(ZVCOT_UPLOAD));
    albumId = upload ? upload->ullAlbumId : 0;
  }
  std::vector<AddressStatus> addresses;
  for (WORD i = 0; i < share.usNumAddresses; ++i) {
    addresses.push_back({share.lpszAddresses[i] ? share.lpszAddresses[i] : "", 0});
  }
  // Exactly one album is shared. ShareAlbums fills the per-address statuses in addresses.
  std::map<ULONGLONG, DWORD> albums{{albumId, 0}};
  owner_.Site().ShareAlbums(owner_.Session(), share.lpszSubject, share.lpszMessage, share.dwConfirm != 0,
                            share.dwAnonymous != 0, addresses, albums);
  // The share is marked done and saved before the host is told. The status array lives until
  // NotifyOp returns.
  done_ = 1;
  owner_.SaveAndCheck();
  std::vector<DWORD> statuses;
  for (const AddressStatus& address : addresses) statuses.push_back(address.status);
  owner_.NotifyOp(ZVCE_SITESHARECOMPLETE, reinterpret_cast<ULONG_PTR>(Copy()), reinterpret_cast<ULONG_PTR>(statuses.data()));
}

// Orders run through the purchase dialogue, which this module does not offer yet.
void CTransPurchase::Run() { ThrowHr(E_NOTIMPL); }
