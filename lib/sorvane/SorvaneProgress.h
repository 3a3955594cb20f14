#pragma once

// Follows the scene's long operations: each reports the values of the range
// it was given as its work advances. The library's own, so that the scene
// model needs nothing of the parsing framework; a reader passes the reports
// on to its host.
class SorvaneProgress {
public:
  virtual ~SorvaneProgress() = default;
  virtual void Progress(float done) = 0;
};
