#pragma once

#include <QPoint>
#include <QRect>

// Places and sizes of controls are kept in twips, 15 to a logical pixel; Qt scales logical
// pixels on high-density screens.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

constexpr QPoint twipsPoint(int left, int top)
{
    return QPoint(twips(left), twips(top));
}
