#pragma once
#include <string>
#include <vector>

namespace Vantor {

// The ball pictures a course scene knows, by the "imagename" of the balls.
// A name none of them has (an older or offline catalog's) shows the first,
// the default ball, rather than a blank placeholder.
class ItemImagesData {
public:
    std::vector<std::string> ballImageSprites;

    // The picture named `imageName`, else the first picture; with no pictures
    // at all, the name itself.
    std::string GetBallImage(const std::string& imageName) const;
    // The same through the loaded course scene's pictures; outside a course,
    // the name itself.
    static std::string CourseBallImage(const std::string& imageName);
};

}  // namespace Vantor
