/*
 * Ranks GBK sentences by how telling a search for them is and orders their positions for a limited
 * search budget. The tables of common characters and stock phrases are converted from UTF-8 to GBK
 * once, on first use. SentenceWeight reads a sentence as single bytes and two-byte codes.
 * BudgetSearchOrder weighs each distinct sentence, cuts the positions into three parts and
 * interleaves the parts by weight.
 */
#include "check/sentence_order.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <unordered_set>

#include "data/charset_codec.h"

namespace articlecheck {
namespace {

constexpr double kCommonWeight = 1.0;
constexpr double kRareWeight = 1.8;
constexpr double kRunWeight = 2.0;
constexpr double kRunCharacterWeight = 0.25;
constexpr int kRunCharactersCounted = 12;
constexpr double kSingleWeight = 0.5;
constexpr double kStockPhraseFactor = 1.0 / 3;
constexpr int kQueryBytesRead = 76;
constexpr int kParts = 3;

// About the 480 most frequent characters of written Chinese: function words
// and everyday vocabulary that nearly every page holds.
constexpr std::string_view kCommonCharacters =
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发"
    "后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心她本前开"
    "但"
    "因只从想实日军者意无力它与长把机十民第公此已工使情明性知全三又关点正业外将两高间由问很最重并物"
    "手"
    "应战向头文体政美相见被利什二等产或新己制身果加西斯月话合回特代内信表化老给世位次度门任常先海通"
    "教"
    "儿原东声提立及比员解水名真论处走义各入几口认条平系气题活尔更别打女变四神总何电数安少报才结反受"
    "目"
    "太量再感建务做接必场件计管期市直德资命山金指克许统区保至队形社便空决治展马科司五基眼书非则听白"
    "却"
    "界达光放强即像难且权思王象完设式色路记南品住告类求据程北边死张该交规万取拉格望觉术领共确传师观"
    "清"
    "今切院让识候带导争运笑飞风步改收根干造言联持组每济车亲极林服快办议往元英士证近失转夫令准布始怎"
    "呢"
    "存未远叫台单影具罗字爱击流备兵连调深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线"
    "似"
    "官火断精满支视消越器容照须九增研写称企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六"
    "引";

// Phrases that pages repeat around their own text; a sentence holding one
// finds a great many pages, the copy seldom among them.
constexpr std::string_view kStockPhrases[] = {
    "转载请注明", "版权所有", "未经授权", "未经许可", "点击关注", "欢迎关注", "关注我们",
    "公众号",     "二维码",   "扫码",     "长按识别", "阅读原文", "原标题",   "责任编辑",
    "免责声明",   "如有侵权", "图片来源", "本文来源", "本文转载", "点赞",
};

// Two-byte GBK codes of kCommonCharacters.
const std::bitset<65536>& CommonCodes() {
  // A static local is initialised once, thread-safely. Each two-byte code becomes lead << 8 |
  // trail, so bytes 0xC1 0xA2 set bit 0xC1A2.
  static const std::bitset<65536> codes = [] {
    std::bitset<65536> set;
    const std::string gbk = Utf8ToGbk(kCommonCharacters);
    // A trailing byte without a partner is not a two-byte code and is dropped.
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) {
      set.set(static_cast<unsigned char>(gbk[i]) << 8 | static_cast<unsigned char>(gbk[i + 1]));
    }
    return set;
  }();
  return codes;
}

const std::vector<Text>& StockPhrases() {
  static const std::vector<Text> phrases = [] {
    std::vector<Text> gbk;
    for (std::string_view phrase : kStockPhrases) gbk.push_back(Utf8ToGbk(phrase));
    return gbk;
  }();
  return phrases;
}

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Full-width digits and letters (A3B0..A3B9, A3C1..A3DA, A3E1..A3FA).
bool IsWideAlnum(int code) {
  return (code >= 0xA3B0 && code <= 0xA3B9) || (code >= 0xA3C1 && code <= 0xA3DA) ||
         (code >= 0xA3E1 && code <= 0xA3FA);
}

// GBK's symbol rows (lead bytes A1..A9) hold punctuation, not words.
bool IsSymbol(int code) { return code >= 0xA100 && code < 0xAA00; }

// A run of 3 letters weighs 2.0 + 0.25 * 3 = 2.75. A run of 20 weighs the same as one of 12: 2.0 +
// 3.0 = 5.0.
double RunWeight(int length) {
  if (length == 0) return 0;
  if (length == 1) return kSingleWeight;
  return kRunWeight + kRunCharacterWeight * std::min(length, kRunCharactersCounted);
}

}  // namespace

double SentenceWeight(std::string_view sentence) {
  const std::bitset<65536>& common = CommonCodes();
  double weight = 0;
  int run = 0;  // letters and digits in the run being read
  // Only the start index is held below 76. A two-byte character that begins at byte 75 is still
  // read whole, because its second byte is checked against the full size.
  const std::size_t end = std::min<std::size_t>(sentence.size(), kQueryBytesRead);
  for (std::size_t i = 0; i < end;) {
    const auto lead = static_cast<unsigned char>(sentence[i]);
    // A high byte that ends the sentence is read as a single byte. It is no ASCII letter or digit,
    // so it closes the run and scores nothing.
    if (lead < 0x80 || i + 1 >= sentence.size()) {
      if (IsAsciiAlnum(lead)) {
        ++run;
      } else {
        // Spaces and ASCII punctuation score 0 themselves but end the run being counted. "AB C"
        // weighs 2.5 for "AB" plus 0.5 for "C".
        weight += RunWeight(run);
        run = 0;
      }
      ++i;
      continue;
    }
    const int code = lead << 8 | static_cast<unsigned char>(sentence[i + 1]);
    i += 2;
    if (IsWideAlnum(code)) {
      ++run;
      continue;
    }
    // Any two-byte code other than a full-width letter or digit closes the run before it is scored
    // itself.
    weight += RunWeight(run);
    run = 0;
    if (IsSymbol(code)) continue;
    weight += common.test(code) ? kCommonWeight : kRareWeight;
  }
  // Flushes a run that lasts to the end of the bytes read.
  weight += RunWeight(run);
  for (const Text& phrase : StockPhrases()) {
    if (FindText(sentence, phrase) > 0) return weight * kStockPhraseFactor;
  }
  return weight;
}

std::vector<int> BudgetSearchOrder(const TextList& sentences) {
  const int n = static_cast<int>(sentences.size());
  std::vector<double> weight(n);
  std::vector<int> repeats;
  std::vector<std::vector<int>> parts(kParts);
  std::unordered_set<std::string_view> seen;
  for (int i = 0; i < n; ++i) {
    // A repeat keeps weight 0 and joins no part. Only its first occurrence is weighed and placed.
    if (!seen.insert(sentences[i]).second) {
      repeats.push_back(i);
      continue;
    }
    weight[i] = SentenceWeight(sentences[i]);
    // The part is chosen by position among all sentences, repeats included. With n = 7, positions
    // 0 to 2 go to part 0, 3 and 4 to part 1, and 5 and 6 to part 2. long long keeps i * kParts
    // from overflowing.
    parts[static_cast<long long>(i) * kParts / n].push_back(i);
  }
  // Breaking ties by position gives the sorts a strict order, so equal weights keep text order.
  auto heavier = [&](int a, int b) {
    return weight[a] != weight[b] ? weight[a] > weight[b] : a < b;
  };
  for (std::vector<int>& part : parts) std::sort(part.begin(), part.end(), heavier);

  std::vector<int> order;
  order.reserve(n);
  // Round r takes the r-th heaviest of each part. With parts of sizes 3, 2 and 2, rounds 0 and 1
  // give three picks each and round 2 gives one. Round 3 finds nothing and ends the loop.
  for (std::size_t round = 0;; ++round) {
    std::vector<int> picks;
    for (const std::vector<int>& part : parts) {
      if (round < part.size()) picks.push_back(part[round]);
    }
    if (picks.empty()) break;
    std::sort(picks.begin(), picks.end(), heavier);
    order.insert(order.end(), picks.begin(), picks.end());
  }
  order.insert(order.end(), repeats.begin(), repeats.end());
  return order;
}

}  // namespace articlecheck
