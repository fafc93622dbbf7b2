// A JsonDocument gives its memory back without asking for more, and running
// out of memory while it builds a value leaves it empty and tells the caller,
// instead of ending the process. This program counts (and, when told, refuses) the
// allocations of the thread that asks, by replacing the global operator new.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "data/json_document.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;
// While counting: the allocation after this many throws; -1 never.
thread_local long fail_after = -1;

}  // namespace

// GCC sees malloc and free behind new and delete once they are inlined into
// a caller, and takes that for a mismatch; here they are one pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (counting) {
    if (fail_after >= 0 && allocations >= fail_after) throw std::bad_alloc();
    ++allocations;
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace articlecheck {
namespace {

// Counts the calling thread's allocations for its lifetime.
class CountAllocations {
 public:
  explicit CountAllocations(long fail_after_count = -1) {
    allocations = 0;
    fail_after = fail_after_count;
    counting = true;
  }
  ~CountAllocations() { counting = false; }
  long count() const { return allocations; }
};

std::string Repeated(const std::string& head, const std::string& entry, int count,
                     const std::string& tail) {
  std::string out = head;
  for (int i = 0; i < count; ++i) out += (i > 0 ? "," : "") + entry;
  return out + tail;
}

// Shapes whose teardown by the JSON library would ask for memory: wide
// lists, lists of objects, many members, and the deepest nesting taken.
std::string WideList() { return Repeated(R"({"data":{"list":[)", "{}", 200000, "]}}"); }
std::string ListOfEntries() {
  return Repeated(R"({"data":{"list":[)", R"({"titleurl":"https://a.example/s?id=1","n":[1,[2]]})",
                  20000, "]}}");
}
std::string ManyMembers() {
  std::string out = "{";
  for (int i = 0; i < 20000; ++i) out += (i > 0 ? ",\"" : "\"") + std::to_string(i) + "\":[{}]";
  return out + "}";
}
std::string Deepest() { return std::string(1000, '[') + std::string(1000, ']'); }

TEST(JsonTeardownTest, ReleasingAValueAllocatesNothing) {
  for (const std::string& json : {WideList(), ListOfEntries(), ManyMembers(), Deepest()}) {
    SCOPED_TRACE(json.substr(0, 40));
    {
      JsonDocument doc;
      ASSERT_TRUE(doc.Parse(json));
      CountAllocations count;
      doc.Destroy();
      EXPECT_EQ(count.count(), 0);
    }
    {
      auto doc = std::make_unique<JsonDocument>();
      ASSERT_TRUE(doc->Parse(json));
      CountAllocations count;
      doc.reset();
      EXPECT_EQ(count.count(), 0);
    }
  }
}

TEST(JsonTeardownTest, RunningOutOfMemoryWhileBuildingLeavesTheDocumentEmpty) {
  for (const std::string& json : {WideList(), ListOfEntries(), ManyMembers()}) {
    for (long fail_after_count : {0L, 3L, 1000L, 30000L}) {
      SCOPED_TRACE(json.substr(0, 40) + " after " + std::to_string(fail_after_count));
      JsonDocument doc;
      ASSERT_TRUE(doc.Parse(R"({"data":{"list":[{"titleurl":"x"}]}})"));
      {
        CountAllocations count(fail_after_count);
        EXPECT_THROW(doc.Parse(json), std::bad_alloc);
      }
      EXPECT_EQ(doc.MemberCount("data.list"), 0);
      EXPECT_EQ(doc.TypeOf(""), JsonValueType::kNull);
      // Usable again once memory is there.
      EXPECT_TRUE(doc.Parse(R"({"data":{"list":[{"titleurl":"y"}]}})"));
      EXPECT_EQ(doc.GetText("data.list[0].titleurl"), "y");
    }
  }
}

// A repeated member name replaces a large earlier value while the rest is
// still being read: that value goes without asking for memory either, so a
// parse whose memory runs out right after the first value still completes.
TEST(JsonTeardownTest, AReplacedMemberIsReleasedWithoutAllocating) {
  const std::string first = R"({"data":)" + WideList();
  long needed = 0;
  {
    JsonDocument doc;
    CountAllocations count;
    ASSERT_TRUE(doc.Parse(first + "}"));
    needed = count.count();
  }
  JsonDocument doc;
  {
    CountAllocations count(needed);
    ASSERT_TRUE(doc.Parse(first + R"(,"data":7})"));
  }
  EXPECT_EQ(doc.GetText("data"), "7");
}

}  // namespace
}  // namespace articlecheck
