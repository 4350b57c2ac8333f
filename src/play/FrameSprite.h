// The frame helpers of ui/FrameSprite.h under the play namespace, for the
// screens that still call them as play::frameSprite and play::addFrameSprite.
// New code includes ui/FrameSprite.h and calls them as ui::.
#pragma once

#include "ui/FrameSprite.h"

namespace play {

using ui::addFrameSprite;
using ui::frameSprite;

}  // namespace play
