#pragma once
// A picture that moves: when something shows on the image the first frame of one of the clips,
// that clip plays on it in a loop, frame by frame. A description's "video" is such a clip of a
// few drawn frames.
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace brumbolt {

class FrameSequence : public bb::Behaviour {
  public:
    bb::Ref<bb::Image> image;
    std::vector<std::vector<bb::Asset>> clips;
    float framesPerSecond = 8;

    void LateUpdate() override;

  private:
    const std::vector<bb::Asset>* playing_ = nullptr;
    bb::Asset shown_;  // the frame this put on the image last
    double started_ = 0;
};

}  // namespace brumbolt
