// Random filler for records: bytes 1 to 255, never 0, so a record holds no zero outside its payload.
#pragma once

#include <span>

namespace zvutils {

// Throws StoreFailure when the system's generator fails.
void set_random_data(std::span<unsigned char> bytes);

}  // namespace zvutils
