// Recording the module's events.
#include "Host.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The module passes texts as integers that point to memory it owns only during the callback, so
// each text is copied into a std::string here; a zero pointer becomes "(null)", which lets a test
// tell a missing text from an empty one.
std::string Text(ULONG_PTR pointer) { return pointer ? reinterpret_cast<const char*>(pointer) : "(null)"; }

// Chooses by event code what to copy from data1 and data2 into the Event's vectors while the
// pointers are still valid; codes not listed keep only the raw data1 and data2 values.
void Copy(Event& e) {
  switch (e.event) {
    case ZVCE_FILEDOWNLOADBEGIN:
      e.texts = {Text(e.data1), Text(e.data2)};
      break;
    case ZVCE_FILEDOWNLOADEND:
      // The end event's texts are copied only when data1 is nonzero; otherwise texts stays empty.
      if (e.data1) e.texts = {Text(e.data1), Text(e.data2)};
      break;
    case ZVCE_FILEDOWNLOADPROGRESS:
      e.numbers = {e.data1, e.data2};
      break;
    case ZVCE_SITERECVALBUMDATA:
      // data1 is the album count and data2 the array; a negative count, such as -1 for a query
      // cancelled by shutdown, comes with no array, so nothing is read.
      if (static_cast<LONG_PTR>(e.data1) >= 0) {
        const auto* albums = reinterpret_cast<const ZVCALBUMINFO*>(e.data2);
        for (size_t i = 0; i < e.data1; ++i) {
          const ZVCALBUMINFO& a = albums[i];
          e.albums.push_back({a.ullAlbumId, Text(reinterpret_cast<ULONG_PTR>(a.lpszTitle)),
                              Text(reinterpret_cast<ULONG_PTR>(a.lpszDescription)),
                              Text(reinterpret_cast<ULONG_PTR>(a.lpszThumbUrl)), a.usDay, a.usMonth, a.usYear,
                              a.dwThumbWidth, a.dwThumbHeight});
        }
      }
      break;
    case ZVCE_SITERECVPRODDATA:
      if (e.data1) {
        const auto* info = reinterpret_cast<const ZVCPRODUCTINFO*>(e.data1);
        // The product and country arrays are walked by their own counts; each product becomes one
        // "|"-joined string in the order of Event::products, e.g. "Print|4x6|1299|999|1|6|4" for a
        // price of 1299 and a sale price of 999.
        for (WORD i = 0; i < info->usNumProducts; ++i) {
          const ZVCPRODUCT& p = info->lpProducts[i];
          e.numbers.push_back(p.ullSku);
          e.products.push_back(std::string(p.lpszDescription) + "|" + p.lpszCaption + "|" + std::to_string(p.dwPrice) +
                               "|" + std::to_string(p.dwSalePrice) + "|" + std::to_string(p.dwCanGiftWrap) + "|" +
                               std::to_string(p.usMinLongSide) + "|" + std::to_string(p.usMinShortSide));
        }
        for (WORD i = 0; i < info->usNumCountries; ++i) {
          e.countries.push_back(std::string(info->lpCountries[i].szIsoCode) + "|" + info->lpCountries[i].lpszName);
        }
      }
      break;
    // Status, update URL and message are copied only when a status record was passed.
    case ZVCE_SITERECVPROGSTATUSDATA:
      if (e.data1) {
        const auto* status = reinterpret_cast<const ZVCPROGRAMSTATUS*>(e.data1);
        e.numbers = {status->dwStatus};
        e.texts = {Text(reinterpret_cast<ULONG_PTR>(status->lpszUpdateURL)),
                   Text(reinterpret_cast<ULONG_PTR>(status->lpszMessage))};
      }
      break;
    case ZVCE_QUERYUSERCREDENTIALS: {
      const auto* credentials = reinterpret_cast<const ZVCCREDENTIALS*>(e.data1);
      e.numbers = {credentials->dwServerType};
      e.texts = {credentials->lpszUserName, credentials->lpszPassword};
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The context is the Host pointer given by Context(), so no global state is needed. The Event is
// filled and copied, appended under the lock, waiters are woken, and only then does answer reply
// with the live data.
HRESULT __stdcall Host::Callback(DWORD id, DWORD event, ULONG_PTR data1, ULONG_PTR data2, ULONG_PTR context) {
  Host& host = *reinterpret_cast<Host*>(context);
  Event e;
  e.id = id;
  e.event = event;
  e.data1 = data1;
  e.data2 = data2;
  e.thread = GetCurrentThreadId();
  Copy(e);
  // Event 16's array carries no length, so the test sets photoCount before the query; exactly that
  // many entries are copied.
  if (event == ZVCE_SITERECVIMGSTATUS && data1) {
    const auto* known = reinterpret_cast<const DWORD*>(data1);
    e.numbers.assign(known, known + host.photoCount);
  }
  {
    // events_ and taken_ always grow together, so index i of both refers to the same event.
    std::lock_guard guard(host.lock_);
    host.events_.push_back(e);
    host.taken_.push_back(false);
  }
  host.changed_.notify_all();
  // answer runs after the lock is released, so it may itself call WaitFor, Events or Count.
  return host.answer ? host.answer(e, data1, data2) : S_OK;
}

// The predicate marks the match as taken while holding the lock, so two waits for the same code
// receive two different events in arrival order. With timeoutMs 0, only events already recorded
// are checked.
Event Host::WaitFor(DWORD event, DWORD id, DWORD timeoutMs) {
  std::unique_lock guard(lock_);
  Event found;
  const bool arrived = changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
    for (size_t i = 0; i < events_.size(); ++i) {
      if (!taken_[i] && events_[i].event == event && (id == 0 || events_[i].id == id)) {
        taken_[i] = true;
        found = events_[i];
        return true;
      }
    }
    return false;
  });
  // On timeout the test is marked failed but keeps running, and a default Event (code 0, empty
  // vectors) is returned.
  if (!arrived) ADD_FAILURE() << "event " << event << " (id " << id << ") did not come";
  return found;
}

// Returns a copy, so a caller can read it while callbacks keep appending.
std::vector<Event> Host::Events() {
  std::lock_guard guard(lock_);
  return events_;
}

size_t Host::Count(DWORD event) {
  std::lock_guard guard(lock_);
  size_t count = 0;
  for (const Event& e : events_) count += e.event == event;
  return count;
}
