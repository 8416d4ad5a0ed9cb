#pragma once
namespace vantrell {
// Kind carried by the coin event.
enum class CoinGetType : int { common = 0 };
}  // namespace vantrell
