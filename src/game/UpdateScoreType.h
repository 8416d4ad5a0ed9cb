#pragma once
namespace vantrell {
// Kind carried by the score event: `common` is the distance descended in whole metres.
enum class UpdateScoreType : int { common = 0 };
}  // namespace vantrell
