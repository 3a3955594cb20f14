#pragma once

class pPointsArray;
class pPoint3;
class pVector3;

// A solid of revolution. Its profile lies in the XY plane of a local frame
// whose Y axis is the axis of revolution: x is the distance from the axis,
// y the height.
class pSpinVolume {
public:
  // A new profile of about n segments, owned by the caller.
  virtual pPointsArray* GenerateSpinDesc(long n) const = 0;
  // Where the local frame sits: its origin and its Y axis.
  virtual void GetPosition(pPoint3& origin, pVector3& axis) const = 0;
  virtual ~pSpinVolume() = default;

protected:
  pSpinVolume() = default;
  pSpinVolume(const pSpinVolume&) = default;
  pSpinVolume& operator=(const pSpinVolume&) = default;
};
