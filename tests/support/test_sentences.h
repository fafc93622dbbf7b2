// Sentences for engine tests: each long enough to be searched, all distinct.
#ifndef ARTICLECHECK_TESTS_SUPPORT_TEST_SENTENCES_H_
#define ARTICLECHECK_TESTS_SUPPORT_TEST_SENTENCES_H_

#include <string>

namespace articlecheck {

// Sentence k (0-based) of a text: 15 Chinese characters (UTF-8), distinct for
// every k below 40.
inline std::string SentenceUtf8(int k) {
  static const std::string kPool =
      "天地人和春夏秋冬山水风云花草树木日月星辰江河湖海东南西北金银铜铁红黄蓝绿早晚前后";
  constexpr int kChars = 40;
  std::string sentence;
  for (int j = 0; j < 15; ++j) sentence += kPool.substr(((k + 7 * j) % kChars) * 3, 3);
  return sentence;
}

// Sentences first..last - 1, each closed by "。" (UTF-8).
inline std::string SentencesUtf8(int first, int last) {
  std::string text;
  for (int k = first; k < last; ++k) text += SentenceUtf8(k) + "。";
  return text;
}

}  // namespace articlecheck

#endif  // ARTICLECHECK_TESTS_SUPPORT_TEST_SENTENCES_H_
