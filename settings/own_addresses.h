// The one rule for the own_addresses setting, applied by the settings file,
// the settings dialog and the command line's --own: the beginnings of the
// addresses of the writer's own pages, which a check never downloads or
// lists (whether a result address is one of them: check/own_address.h).
#ifndef ARTICLECHECK_SETTINGS_OWN_ADDRESSES_H_
#define ARTICLECHECK_SETTINGS_OWN_ADDRESSES_H_

#include <string>
#include <string_view>
#include <vector>

namespace articlecheck {

// True for one address beginning: "http://" or "https://" (the scheme in any
// letter case), then a host part (up to the first '/', '?' or '#') that is
// not empty and holds no '@', then anything; every byte printable ASCII
// (0x21..0x7E: no blank, no control byte; other characters are given
// percent-encoded, as result lists give them). At most 2,000 bytes.
bool IsValidOwnAddress(std::string_view prefix);

// The beginnings in `value` (the setting as the settings file and the dialog
// write it): separated by spaces (a tab is a control character, which every
// setting refuses), empty when there is none.
std::vector<std::string> SplitOwnAddresses(std::string_view value);

// True when `value` is empty or every beginning in it is IsValidOwnAddress.
bool IsValidOwnAddressList(std::string_view value);

// `prefixes` joined by one space: how the settings file writes them.
std::string JoinOwnAddresses(const std::vector<std::string>& prefixes);

// What every refusal of an own address says, in the user's language (data/
// translation.h), starting "must be": the settings file after the line and
// key, --own after the option, the settings dialog alone under the field.
std::string OwnAddressRuleWords();

}  // namespace articlecheck

#endif  // ARTICLECHECK_SETTINGS_OWN_ADDRESSES_H_
