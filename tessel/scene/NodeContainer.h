#pragma once

#include "tessel/core/DeferredChanges.h"
#include "tessel/core/Noncopyable.h"

#include <memory>
#include <vector>

namespace tessel::scene
{
class Node;

// Owns an ordered list of child nodes and defers changes to it while it is being walked.
class NodeContainer : public Noncopyable, public std::enable_shared_from_this<NodeContainer>
{
public:
    NodeContainer() = default;
    virtual ~NodeContainer();

    virtual bool addChild(const std::shared_ptr<Node>& node);
    virtual bool removeChild(const std::shared_ptr<Node>& node);
    virtual void removeAllChildren();
    virtual bool hasChild(const std::shared_ptr<Node>& node, bool recursive = false) const;
    virtual const std::vector<std::shared_ptr<Node>>& getChildren() const { return children; }

protected:
    void lock() { pending.lock(); }
    void unlock();
    bool isLocked() const { return pending.isLocked(); }

    std::vector<std::shared_ptr<Node>> children;

private:
    DeferredChanges<Node> pending;
};
} // namespace tessel::scene
