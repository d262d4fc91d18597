// The link password kept between runs: a random salt and the BLAKE2b digest
// of salt and password, as "salt:digest" in hex.
#pragma once

#include <string>

namespace kktemu {

std::string passwordDigest(const std::string& password);
bool digestMatches(const std::string& digest, const std::string& given);
// A text passwordDigest() could have made.
bool isPasswordDigest(const std::string& text);

}  // namespace kktemu
