// The path notation of JsonDocument: member names joined by ".", array
// elements by a 0-based decimal index in brackets ("data.list[10].titleurl");
// a path may begin with an index ("[0].name"). An empty path names the
// document itself.
#ifndef ARTICLECHECK_DATA_JSON_PATH_H_
#define ARTICLECHECK_DATA_JSON_PATH_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace articlecheck {

struct JsonPathStep {
  bool is_index = false;
  std::string_view member;  // the member name when !is_index; points into the path
  std::uint64_t index = 0;  // the element number when is_index; saturates on overflow
};

// The steps of `path`, in order; no steps for an empty path. nullopt when the
// path is malformed: an empty member name ("a..b", ".a", "a."), a bracket that
// is not closed or holds anything but digits, or a name right after "]".
// The steps point into `path`, which must outlive them.
std::optional<std::vector<JsonPathStep>> ReadJsonPath(std::string_view path);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_JSON_PATH_H_
