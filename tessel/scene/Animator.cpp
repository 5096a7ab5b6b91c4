/*
 * Runs a fixed-length animation by adding its shared UpdateCallback to the engine while running
 * and removing it on finish or stop. Progress runs 0..1, and setProgress derives currentTime from
 * it.
 */
#include "tessel/scene/Animator.h"

#include "tessel/engine/Engine.h"

namespace tessel::scene
{
Animator::Animator(float animationLength)
    : length(animationLength), updateCallback(std::make_shared<UpdateCallback>())
{
    updateCallback->callback = [this](float delta) { update(delta); };
}

Animator::~Animator()
{
    theEngine().removeUpdateCallback(updateCallback);
    // A callback still queued in the engine must not call into a destroyed animator.
    updateCallback->callback = nullptr;
}

void Animator::update(float delta)
{
    if (!running)
        return;
    // e.g. length 2, currentTime 1.5: delta 0.25 gives progress 0.875; delta 0.5 reaches 2 and
    // finishes with progress exactly 1.
    const float time = currentTime + delta;
    if (time >= length)
    {
        done = true;
        running = false;
        setProgress(1.0F);
        theEngine().removeUpdateCallback(updateCallback);
    }
    else
    {
        setProgress(time / length);
    }
}

void Animator::start(const std::shared_ptr<Node>& node)
{
    // Starting a running animator changes nothing, the target included.
    if (running)
        return;
    running = true;
    targetNode = node;
    theEngine().addUpdateCallback(updateCallback);
}

void Animator::resume()
{
    if (running)
        return;
    // Unlike start, keeps the previous target and current time.
    running = true;
    theEngine().addUpdateCallback(updateCallback);
}

void Animator::stop(bool resetAnimation)
{
    if (running)
    {
        running = false;
        theEngine().removeUpdateCallback(updateCallback);
    }
    if (resetAnimation)
        reset();
}

void Animator::reset()
{
    done = false;
    currentTime = 0.0F;
    setProgress(0.0F);
}

void Animator::setProgress(float newProgress)
{
    progress = newProgress;
    currentTime = length * newProgress;
}
} // namespace tessel::scene
