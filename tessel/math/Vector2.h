/*
 * Two-component float vector with component-wise arithmetic, scaling by a float and exact
 * equality; length and normalize are defined out of line.
 */
#pragma once

namespace tessel
{
struct Vector2
{
    float x = 0.0F;
    float y = 0.0F;

    Vector2() = default;
    Vector2(float initX, float initY) : x(initX), y(initY) {}

    Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
    Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The compound forms change this vector and return it, so calls can be chained.
    Vector2& operator+=(const Vector2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    Vector2& operator*=(float factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }
    // Exact comparison: values that differ only by rounding compare unequal.
    bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector2& other) const { return !(*this == other); }

    float length() const;
    void normalize();
};
} // namespace tessel
