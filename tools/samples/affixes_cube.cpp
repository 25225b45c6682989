// Sample of the cube recipe table cubemain: a handful of recipes whose inputs and outputs
// show the plain and quoted notations, portals, "useitem" and a specific unique item.
#include "affix_samples.h"

namespace samples {
namespace {

using affix::Cells;
using affix::Header;
using affix::template_text;

Header cube_header() {
  Header header = {"description", "enabled", "ladder", "min diff", "version",
                   "op",          "param",   "value",  "class",    "numinputs"};
  for (int n = 1; n <= 7; ++n) header.push_back("input " + std::to_string(n));
  for (const char* prefix : {"", "b ", "c "}) {
    const std::string p = prefix;
    header.push_back(p.empty() ? "output" : "output " + p.substr(0, 1));
    for (const char* level : {"lvl", "plvl", "ilvl"}) header.push_back(p + level);
    for (int n = 1; n <= 5; ++n) {
      const std::string mod = p + "mod " + std::to_string(n);
      for (const char* part : {"", " chance", " param", " min", " max"}) header.push_back(mod + part);
    }
  }
  header.push_back("*eol");
  return header;
}

// A new recipe for no class, with every output mod unset.
Bin& recipe(Bin& bin) {
  bin.record().u8(3, 255);
  for (const uint32_t mods : {100U, 184U, 268U}) {
    for (uint32_t n = 0; n < 5; ++n) bin.u32(mods + 12 * n, 0xFFFFFFFFU);
  }
  return bin;
}

// The 8-byte input record at offset.
void input(Bin& bin, uint32_t at, uint8_t flags, uint16_t id, uint8_t quality = 0, uint8_t quantity = 0,
           uint8_t quality_flags = 0, uint16_t number = 0) {
  bin.u8(at, flags).u8(at + 1, quality_flags).u16(at + 2, id).u16(at + 4, number).u8(at + 6, quality);
  bin.u8(at + 7, quantity);
}

// The 20-byte output record at offset.
void output(Bin& bin, uint32_t at, uint8_t kind, uint16_t id, uint8_t flags = 0, uint8_t count = 0, uint8_t quality = 0,
            uint8_t lvl = 0) {
  bin.u8(at, flags).u16(at + 2, id).u8(at + 6, quality).u8(at + 7, count).u8(at + 8, kind).u8(at + 9, lvl);
}

void cubemain(const SampleDirs& dirs) {
  std::vector<Cells> rows(5, Cells{{"description", "old text"}});
  dirs.write_template("cubemain", template_text(cube_header(), rows));
  Bin bin(328);
  // 3 of item type 0 -> item type 1.
  recipe(bin).u8(0, 1).u16(16, 3);
  input(bin, 20, 0x02, 0, 0, 3);
  output(bin, 76, 253, 1);
  // item 0 (ethereal) and any item type with sockets -> item 1 with 3 sockets and a mod.
  recipe(bin).u8(0, 1).u8(1, 1).u16(16, 2).u8(3, 1);
  input(bin, 20, 0x11, 0);
  input(bin, 28, 0x0A, 65535);
  output(bin, 76, 252, 1, 0x02, 3, 0, 30);
  bin.u32(100, 1).u16(104, 0).u16(106, 5).u16(108, 10).u16(110, 100);
  // a magic item of type 2 and item 3 -> "useitem" rerolled as magic; output b a portal.
  recipe(bin).u8(0, 1).u16(16, 2).u8(2, 1);
  input(bin, 20, 0x02, 2, 4, 0, 1);
  input(bin, 28, 0x01, 3);
  output(bin, 76, 254, 0, 0, 0, 4, 12);
  output(bin, 160, 1, 0);
  bin.u32(184, 2).u16(194, 50);
  // the unique item 1 -> the set item 1.
  recipe(bin).u8(0, 1).u16(16, 1);
  input(bin, 20, 0x41, 0, 7, 0, 0, 1);
  output(bin, 76, 0, 0, 0x08, 0, 5);
  bin.u16(80, 1);
  // a disabled recipe with an empty output.
  recipe(bin).u16(16, 1).u32(4, 18).u32(8, 3).u32(12, 1);
  input(bin, 20, 0x01, 2);
  dirs.write_bin("cubemain", bin.bytes());
}

}  // namespace

REGISTER_SAMPLE(cubemain, cubemain);

}  // namespace samples
