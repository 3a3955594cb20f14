#pragma once

// A texture coordinate. The default constructor leaves the components
// uninitialised; Clear gives (0, 0, 0, 1).
class pTexPoint {
public:
  float s, t, r, q;

  pTexPoint() = default;
  pTexPoint(float s, float t, float r, float q);

  void Set(float s, float t, float r, float q);
  void Set(const pTexPoint& o);
  void Clear();

  int operator==(const pTexPoint& o) const;
  int operator!=(const pTexPoint& o) const;
};
