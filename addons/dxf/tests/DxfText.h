/*
 * Collects DXF group pairs, a code line and then a value line, in one string. Raw appends its text
 * unchanged; the other builders go through G. Builders return the same object, so chained calls
 * read in file order until Str gives the result.
 */
#pragma once

#include <optional>
#include <string>

// Builds DXF text group by group, so a fixture shows the groups that matter.
class DxfText {
public:
  DxfText& G(int code, const std::string& value)
  {
    fText += std::to_string(code) + "\n" + value + "\n";
    return *this;
  }
  DxfText& Point(int code, float x, float y, float z)
  {
    // The three coordinates use codes 10 apart: code 11 writes x under 11, y under 21 and z under
    // 31.
    return G(code, Number(x)).G(code + 10, Number(y)).G(code + 20, Number(z));
  }
  DxfText& Raw(const std::string& text)
  {
    fText += text;
    return *this;
  }
  DxfText& Section(const std::string& name) { return G(0, "SECTION").G(2, name); }
  DxfText& EndSection() { return G(0, "ENDSEC"); }
  DxfText& Eof() { return G(0, "EOF"); }
  // A LAYER table holding one entry.
  DxfText& LayerTable(const std::string& name, int color)
  {
    return Section("TABLES")
        .G(0, "TABLE")
        .G(2, "LAYER")
        .G(70, "1")
        .G(0, "LAYER")
        .G(2, name)
        .G(70, "0")
        .G(62, std::to_string(color))
        .G(6, "CONTINUOUS")
        .G(0, "ENDTAB")
        .EndSection();
  }
  DxfText& Face(float z, const std::string& layer = "", std::optional<int> color = {},
                bool triangle = false)
  {
    G(0, "3DFACE");
    // An empty layer leaves its group out rather than writing an empty value.
    if (!layer.empty())
      G(8, layer);
    if (color)
      G(62, std::to_string(*color));
    Point(10, 0, 0, z).Point(11, 1, 0, z).Point(12, 1, 1, z);
    // A triangle repeats its third corner (1, 1) as the fourth.
    return triangle ? Point(13, 1, 1, z) : Point(13, 0, 1, z);
  }

  const std::string& Str() const { return fText; }

  static std::string Number(float v) { return std::to_string(v); }

private:
  std::string fText;
};
