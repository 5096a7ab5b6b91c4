#pragma once

namespace tessel
{
// Base of every object that owns identity or resources: it can be neither copied nor assigned.
class Noncopyable
{
public:
    Noncopyable() = default;
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;

protected:
    ~Noncopyable() = default;
};
} // namespace tessel
