/*
 * Resolves a ball's image name to a picture in the list, with a static form that goes through the
 * current GameManager.
 */
#include "game/core/ItemImagesData.h"

#include <algorithm>

#include "game/core/GameManager.h"

namespace Vantor {

std::string ItemImagesData::GetBallImage(const std::string& imageName) const {
    if (!imageName.empty() &&
        std::ranges::find(ballImageSprites, imageName) != ballImageSprites.end())
        return imageName;
    // Empty entries are skipped: with {"", "red", "blue"} an unknown "green" gives "red".
    auto first = std::ranges::find_if(ballImageSprites,
                                      [](const std::string& s) { return !s.empty(); });
    return first != ballImageSprites.end() ? *first : imageName;
}

std::string ItemImagesData::CourseBallImage(const std::string& imageName) {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->itemImageDatas.GetBallImage(imageName) : imageName;
}

}  // namespace Vantor
