#include "tessel/scene/NodeContainer.h"

#include "tessel/scene/Node.h"

#include <algorithm>

namespace tessel::scene
{
NodeContainer::~NodeContainer()
{
    // Children still referenced elsewhere survive, parentless.
    for (const auto& child : children)
    {
        child->parent.reset();
        child->layer.reset();
    }
}

bool NodeContainer::addChild(const std::shared_ptr<Node>& node)
{
    if (!node)
        return false;
    if (isLocked())
    {
        pending.deferAdd(node);
        return false;
    }
    // A child always has its parent set, so this one test also refuses a second add, without a walk
    // over the children that would make building a large scene quadratic.
    if (node->hasParent())
        return false;

    node->remove = false;
    node->parent = weak_from_this();
    children.push_back(node);
    return true;
}

bool NodeContainer::removeChild(const std::shared_ptr<Node>& node)
{
    if (!node)
        return false;
    if (isLocked())
    {
        node->remove = true;
        pending.deferRemove(node);
        return false;
    }
    const auto found = std::find(children.begin(), children.end(), node);
    if (found == children.end())
        return false;

    node->removeFromLayer();
    node->parent.reset();
    node->layer.reset();
    children.erase(found);
    return true;
}

void NodeContainer::removeAllChildren()
{
    lock();
    for (const auto& child : children)
    {
        child->removeFromLayer();
        child->parent.reset();
        child->layer.reset();
    }
    children.clear();
    unlock();
}

bool NodeContainer::hasChild(const std::shared_ptr<Node>& node, bool recursive) const
{
    for (const auto& child : children)
    {
        if (child == node)
            return true;
        if (recursive && child->hasChild(node, true))
            return true;
    }
    return false;
}

void NodeContainer::unlock()
{
    pending.unlock([this](const auto& node) { addChild(node); },
                   [this](const auto& node) { removeChild(node); });
}
} // namespace tessel::scene
