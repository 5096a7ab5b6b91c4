#pragma once

#include "tessel/core/UpdateCallback.h"

#include <memory>

namespace tessel::scene
{
class Node;

// Changes one property of a node over a fixed time; it advances itself through its own
// update callback while it runs.
class Animator : public std::enable_shared_from_this<Animator>
{
public:
    explicit Animator(float animationLength);
    virtual ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    virtual void update(float delta);
    virtual void start(const std::shared_ptr<Node>& node);
    virtual void resume();
    virtual void stop(bool resetAnimation = false);
    virtual void reset();
    virtual void setProgress(float newProgress);

    float getLength() const { return length; }
    float getCurrentTime() const { return currentTime; }
    float getProgress() const { return progress; }
    bool isDone() const { return done; }
    bool isRunning() const { return running; }
    std::shared_ptr<Node> getTargetNode() const { return targetNode.lock(); }

protected:
    float length = 0.0F;
    float currentTime = 0.0F;
    float progress = 0.0F;
    bool done = false;
    bool running = false;
    std::weak_ptr<Node> targetNode;
    std::shared_ptr<UpdateCallback> updateCallback;
};
} // namespace tessel::scene
