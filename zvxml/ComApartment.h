// COM on the thread that makes a document: initialised with the document, uninitialised with it
// only when this document's initialisation succeeded and the document dies on that same thread.
#pragma once

#include <windows.h>

namespace zvxml {

class ComApartment {
 public:
  ComApartment() noexcept;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
  DWORD thread_;
};

}  // namespace zvxml
