// COM on the threads that make and delete documents: each document initialises COM on the thread
// that parses it and gives it back there, and never takes away what its caller set up.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

namespace zvxml_test {
namespace {

enum class Com { None, SingleThreaded, MultiThreaded };

// The calling thread's apartment (the first single-threaded one of a process is its main one).
Com Apartment() {
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  if (CoGetApartmentType(&type, &qualifier) != S_OK) return Com::None;
  return type == APTTYPE_STA || type == APTTYPE_MAINSTA ? Com::SingleThreaded : Com::MultiThreaded;
}

XMLDocumentHandle ParseHere() {
  XMLDocumentHandle document = nullptr;
  EXPECT_EQ(ParseXMLDocumentStream("<r/>", &document), S_OK);
  return document;
}

template <typename Body>
void OnNewThread(Body body) {
  std::thread(body).join();
}

TEST(ComApartment, EachDocumentHoldsComOnItsThreadUntilDeleted) {
  OnNewThread([] {
    ASSERT_EQ(Apartment(), Com::None);
    const XMLDocumentHandle first = ParseHere();
    EXPECT_EQ(Apartment(), Com::SingleThreaded);
    const XMLDocumentHandle second = ParseHere();
    DeleteXMLDocumentHandle(first);
    EXPECT_EQ(Apartment(), Com::SingleThreaded);  // the second document still needs it
    DeleteXMLDocumentHandle(second);
    EXPECT_EQ(Apartment(), Com::None);
  });
}

TEST(ComApartment, DeletingOnAnotherThreadLeavesBothThreadsAlone) {
  XMLDocumentHandle document = nullptr;
  OnNewThread([&] {
    document = ParseHere();
    OnNewThread([&] {
      DeleteXMLDocumentHandle(document);
      EXPECT_EQ(Apartment(), Com::None);
    });
    EXPECT_EQ(Apartment(), Com::SingleThreaded);  // not given back from the other thread
    CoUninitialize();
  });
}

TEST(ComApartment, AThreadInTheMultithreadedApartmentKeepsIt) {
  OnNewThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    const XMLDocumentHandle document = ParseHere();
    ASSERT_NE(document, nullptr);
    DOMHandle root = nullptr;
    EXPECT_EQ(DOM_GetRootElement(document, &root), S_OK);
    DeleteXMLDocumentHandle(document);
    EXPECT_EQ(Apartment(), Com::MultiThreaded);
    CoUninitialize();
    EXPECT_EQ(Apartment(), Com::None);
  });
}

}  // namespace
}  // namespace zvxml_test
