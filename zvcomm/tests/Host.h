// A host of the module for the tests: its callback records every event (copying what the event's data
// points to, which is valid only during the call) and answers as the test says.
#pragma once

#include "zvcomm/zvcomm.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct AlbumCopy {
  ULONGLONG id;
  std::string title, description, thumbUrl;  // "(null)" for a missing thumbnail URL
  WORD day, month, year;
  DWORD thumbWidth, thumbHeight;
};

struct Event {
  DWORD id = 0;
  DWORD event = 0;
  ULONG_PTR data1 = 0, data2 = 0;
  DWORD thread = 0;
  std::vector<std::string> texts;    // URL and path (1, 2); update URL and message (18); user and password (25)
  std::vector<ULONGLONG> numbers;    // event 3's received and total; 16's statuses; 18's status; 17's SKUs
  std::vector<AlbumCopy> albums;     // 15
  std::vector<std::string> products; // 17: description, caption, price, sale price, gift wrap, long, short
  std::vector<std::string> countries;  // 17: code and name
};

class Host {
 public:
  static HRESULT __stdcall Callback(DWORD id, DWORD event, ULONG_PTR data1, ULONG_PTR data2, ULONG_PTR context);
  ULONG_PTR Context() const { return reinterpret_cast<ULONG_PTR>(this); }

  // Called during the callback (after the event was recorded) with the live data; default S_OK.
  std::function<HRESULT(const Event&, ULONG_PTR data1, ULONG_PTR data2)> answer;
  // The number of entries of event 16's array (the number of photo ids asked).
  size_t photoCount = 0;

  // The first event of that code (and id, unless 0) not yet taken, waiting for it up to timeoutMs;
  // fails the test when none comes.
  Event WaitFor(DWORD event, DWORD id = 0, DWORD timeoutMs = 30000);
  std::vector<Event> Events();
  size_t Count(DWORD event);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::vector<bool> taken_;
};
