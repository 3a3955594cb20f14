#include "addons/dxf/DxfColorTable.h"

namespace {

const float kNamed[10][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},          {0, 1, 1},
    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.75f},
};

const float kGreys[6] = {0.33f, 0.464f, 0.598f, 0.732f, 0.866f, 1.0f};

// Shade multipliers in hundredths, for s div 2 = 0 to 4.
const int kDarken[5] = {100, 65, 50, 30, 15};

// The red channel, in quarters, at 15 * step degrees of the hexagon walk
// from red through yellow, green, cyan, blue and magenta.
int RedQuarters(int step)
{
  if (step <= 4 || step >= 20)
    return 4;
  if (step < 8)
    return 8 - step;
  if (step <= 16)
    return 0;
  return step - 16;
}

// Green follows red by 120 degrees (8 steps), blue by 240.
int HueQuarters(int h, int channel)
{
  return RedQuarters((h + 24 - 8 * channel) % 24);
}

}  // namespace

DxfColorTable::DxfColorTable()
{
  for (int i = 0; i < 10; i++)
    fColors[i].Set(kNamed[i][0], kNamed[i][1], kNamed[i][2]);
  for (int i = 10; i < 250; i++)
    fColors[i] = Shade(i);
  for (int i = 250; i < 256; i++)
    fColors[i].Set(kGreys[i - 250], kGreys[i - 250], kGreys[i - 250]);
}

// Exact arithmetic in eighths and hundredths, so that the rounding half up
// to four decimals does not depend on binary fractions (0.09375 -> 0.0938).
pSpectra DxfColorTable::Shade(int index)
{
  int h = (index - 10) / 10;
  int s = (index - 10) % 10;
  float c[3];
  for (int channel = 0; channel < 3; channel++) {
    int quarters = HueQuarters(h, channel);
    // Odd shades are lightened: c becomes 0.5 + 0.5c.
    int eighths = s % 2 == 1 ? 4 + quarters : 2 * quarters;
    int twentyThousandths = eighths * kDarken[s / 2] * 25;
    c[channel] = float((twentyThousandths + 1) / 2) / 10000.0f;
  }
  return pSpectra(c[0], c[1], c[2]);
}
