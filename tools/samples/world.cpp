// Samples of the world tables: levels (levels.bin and leveldefs.bin, joined by the program into
// temp_levels.bin), the level building tables (LvlMaze, lvlprest, LvlSub, lvltypes, LvlWarp,
// automap) and the object tables (objects, objgroup, objmode, objtype, shrines).
#include "sample_kit.h"
#include "tables/world_headers.h"

namespace samples {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A template: the header and one row per entry of cells, each row holding the given cells
// (column name -> text) and empty cells elsewhere.
std::string template_text(const std::vector<std::string>& header,
                          const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
  Rows lines = {header};
  for (const auto& cells : rows) {
    std::vector<std::string> line(header.size());
    for (const auto& [name, text] : cells) {
      // Cells are placed by column name, so their order within a row does not matter, and a name
      // given twice keeps the later text. An index at or past the end of the line is skipped
      // without an error, and that text is lost.
      const size_t at = world_headers::column_of(header, name);
      if (at < line.size()) line[at] = text;
    }
    lines.push_back(line);
  }
  return table(lines);
}

// One level takes 544 + 156 = 700 bytes, cut in two for the two bins. Template row r, record r of
// levels and record r of leveldefs describe the same level, so adding or moving a level means
// changing all three. The literal 4 in both loops has to follow the length of kNames.
void levels(const SampleDirs& dirs) {
  const char* const kNames[] = {"Harbor Camp", "Ashen Moor", "Frost Flats", "Quarry Field"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const char* name : kNames) rows.push_back({{"Name", name}, {"camt1", "1"}, {"camt2", "2"}, {"camt3", "3"}});
  // The first row has a written 0 in this column, while the other three leave the cell empty.
  rows.front().push_back({"Beta", "0"});
  // The qualifier is needed: plain levels would name the function being defined here.
  dirs.write_template("levels", template_text(world_headers::levels(), rows));

  // Bytes 0-543 of each level.
  Bin levels(544);
  for (uint32_t r = 0; r < 4; ++r) {
    const bool town = r == 0;
    // The number at 0 counts from 1 while r counts from 0. Byte 3 splits the records into pairs: 0
    // for r = 0 and 1, then 1 for r = 2 and 3.
    levels.record().u16(0, static_cast<uint16_t>(r + 1)).u8(2, 0).u8(3, r < 2 ? 0 : 1);
    levels.u8(4, town ? 0 : 1).u8(5, 1).u8(8, 0).u8(9, 0).u32(12, 1000);
    // For the town these two and the next are 0. For r = 2 they are 2, 38 and 69, so neighbouring
    // fields of a record never hold the same number outside the town.
    levels.u16(16, static_cast<uint16_t>(town ? 0 : r)).u16(18, static_cast<uint16_t>(town ? 0 : 36 + r));
    levels.u16(20, static_cast<uint16_t>(town ? 0 : 67 + r));
    levels.u32(28, town ? 0 : 500).u32(32, town ? 0 : 1200).u32(36, town ? 0 : 2000);
    levels.u8(40, town ? 0 : 1).u8(43, town ? 0 : 3).u8(46, 1).u8(49, r == 3 ? 1 : 0);
    levels.u16(50, town ? 0 : 4);
    // The runs of u16 at 54, 104 and 154 start 50 bytes apart, which leaves room for 25 entries in
    // each before the field at 204. The town makes none of these calls, so there the fields stay
    // as record() leaves them.
    if (!town) {
      // Monster classes as rows of monstats (0-3); 65535 is no monster.
      levels.u16(54, 0).u16(56, 1).u16(58, 2).u16(104, 1).u16(106, 3).u16(154, 3).u16(156, 0xFFFF);
      levels.u16(204, static_cast<uint16_t>(r)).u16(212, 50).u16(220, 2);
    }
    levels.u8(228, r == 1 ? 0 : 0xFF).u8(229, static_cast<uint8_t>(r)).u8(237, 25);
    // The texts start 40 bytes apart, so a name has to fit in 40 bytes even with "to " in front.
    // The longest here, "to Quarry Field", takes 15 characters.
    levels.text(245, kNames[r]).text(285, std::string("to ") + kNames[r]);
    levels.text(325, r == 0 ? "Camp" : "Wild");
    levels.u32(528, 0).u32(536, r == 0 ? 1 : 0).u32(540, r);
  }
  dirs.write_bin("levels", levels.bytes());

  // Bytes 544-699 of each level (offsets below are relative to byte 544).
  Bin defs(156);
  for (uint32_t r = 0; r < 4; ++r) {
    // Offset 0 here is byte 544 of the joined level, and offset 152 below is byte 696, the start
    // of its last four bytes.
    defs.record().i32(0, r == 3 ? 1 : 0).i32(8, static_cast<int32_t>(r));
    defs.i32(12, 56).i32(16, 64).i32(20, 72).i32(24, 40).i32(28, 48).i32(32, 56);
    // Traced for each r, the three values are 0, 1, 1 for the town, then 0, 2, 2, then 1, 2, 3,
    // then 2, 2, 4.
    defs.i32(44, r == 0 ? 0 : static_cast<int32_t>(r) - 1).i32(48, r == 0 ? 1 : 2).i32(52, static_cast<int32_t>(r + 1));
    defs.i32(56, -1).i32(60, r == 2 ? 1 : 0).i32(64, -1).i32(68, -1);
    // Offset 104 is -1 for the town and 11, 12 and 13 for the levels after it.
    defs.i32(72, r == 0 ? 2 : 1).i32(104, r == 0 ? -1 : 10 + static_cast<int32_t>(r));
    defs.u8(136, 255).u8(137, 250).u8(138, 240).u8(139, 220);
    defs.u32(140, r == 0 ? 1 : 0).u32(144, 0).u8(148, 1).i32(152, r);
  }
  dirs.write_bin("leveldefs", defs.bytes());
}

// The template carries the names and one Beta mark on its third row; its number cells stay empty,
// and the numbers appear only in the bin.
void lvlmaze(const SampleDirs& dirs) {
  dirs.write_template("LvlMaze", table({{"Name", "Level", "Rooms", "Rooms(N)", "Rooms(H)", "SizeX", "SizeY", "Merge",
                                         "Beta"},
                                        {"Cellar Level 1", "", "", "", "", "", "", "", ""},
                                        {"Cellar Level 2", "", "", "", "", "", "", "", ""},
                                        {"Burrow Level 1", "", "", "", "", "", "", "", "1"},
                                        {"Burrow Level 2", "", "", "", "", "", "", "", ""}}));
  Bin bin(28);
  for (uint32_t r = 0; r < 4; ++r) {
    // Seven u32 fill the 28 bytes, as many as the columns from Level to Merge. The first four
    // fields run over 8-11, 12-15, 16-19 and 20-23, so no value occurs twice among them and a
    // mixed-up column or record is easy to spot.
    bin.record().u32(0, 8 + r).u32(4, 12 + r).u32(8, 16 + r).u32(12, 20 + r).u32(16, 8).u32(20, 8);
    bin.u32(24, r % 2 == 0 ? 1000 : 0);
  }
  dirs.write_bin("LvlMaze", bin.bytes());
}

// The record has six path slots of 60 bytes between 68 and 428, followed by one last i32. Template
// rows hold just a name, so everything else about a piece is in the bin.
void lvlprest(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Name",     "Def",  "LevelId", "Populate", "Logicals", "Outdoors",
                                     "Animate",  "KillEdge", "FillBlanks", "SizeX", "SizeY", "AutoMap",
                                     "Scan",     "Pops", "PopPad",  "Files"};
  world_headers::add_numbered(header, "File", 1, 6);
  header.insert(header.end(), {"Dt1Mask", "Beta", "Expansion"});
  const char* const kNames[] = {"Camp North", "Camp East", "Moor Ruins", "Quarry Gate"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const char* name : kNames) rows.push_back({{"Name", name}});
  dirs.write_template("lvlprest", template_text(header, rows));
  Bin bin(432);
  for (uint32_t r = 0; r < 4; ++r) {
    bin.record().i32(0, static_cast<int32_t>(r)).i32(4, r < 2 ? 1 : 0).i32(8, 1).i32(12, 1).i32(16, r < 2 ? 1 : 0);
    bin.i32(24, 1).i32(28, 1).i32(32, r == 3 ? 1 : 0).i32(40, 48).i32(44, 24 + 8 * static_cast<int32_t>(r));
    // Offset 64 is 2 only in record 1, the one that gets a second path below. Keep the two in step
    // when adding a path.
    bin.i32(48, 1).i32(56, r == 2 ? 2 : 0).i32(60, r == 2 ? 8 : 0).i32(64, r == 1 ? 2 : 1);
    bin.text(68, "Act1\\Camp\\piece" + std::to_string(r) + ".ds1");
    if (r == 1) bin.text(128, "Act1\\Camp\\piece1b.ds1");
    // One bit per record after the first: the values are 0, 2, 4 and 8.
    bin.i32(428, r == 0 ? 0 : 1 << r);
  }
  dirs.write_bin("lvlprest", bin.bytes());
}

// The three numbered families have five i32 each in the record, starting at 284, 304 and 324, and
// the field at 344 closes its 348 bytes.
void lvlsub(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Name", "Type", "File", "CheckAll", "BordType", "Dt1Mask", "GridSize"};
  for (const char* family : {"Prob", "Trials", "Max"}) world_headers::add_numbered(header, family, 0, 5);
  header.insert(header.end(), {"Beta", "Expansion"});
  const char* const kNames[] = {"Moor Border", "Moor Grass", "Quarry Rubble", "Camp Fence"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const char* name : kNames) rows.push_back({{"Name", name}});
  dirs.write_template("LvlSub", template_text(header, rows));
  Bin bin(348);
  for (uint32_t r = 0; r < 4; ++r) {
    // Integer division puts two records under each number: 0, 0, 1, 1.
    bin.record().i32(0, static_cast<int32_t>(r / 2)).text(4, "Act1\\Moor\\sub" + std::to_string(r) + ".ds1");
    bin.i32(64, r == 0 ? 1 : 0).i32(68, static_cast<int32_t>(r)).i32(72, 1).i32(76, 2);
    // Writes 20 to 24 at 284-300 and -1 at 304-320, one entry of each family per step. The third
    // family gets just its first entry, on the next line.
    for (uint32_t i = 0; i < 5; ++i) bin.i32(284 + 4 * i, 20 + static_cast<int32_t>(i)).i32(304 + 4 * i, -1);
    bin.i32(324, 4).i32(344, r == 3 ? 1 : 0);
  }
  dirs.write_bin("LvlSub", bin.bytes());
}

void lvltypes(const SampleDirs& dirs) {
  const char* const kNames[] = {"Camp", "Moor", "Quarry", "Cellar"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  // Every row gets the same Id, 9, which is no row's position; the records do not hold it either.
  for (const char* name : kNames) rows.push_back({{"Name", name}, {"Id", "9"}});
  dirs.write_template("lvltypes", template_text(world_headers::lvltypes(), rows));
  // 32 path slots of 60 bytes make 1920, and two u32 bring the record to 1928.
  Bin bin(1928);
  for (uint32_t r = 0; r < 4; ++r) {
    bin.record();
    const std::string dir = std::string("Act1\\") + kNames[r] + "\\";
    bin.text(0, dir + "floor.dt1").text(60, dir + "wall.dt1").text(120, dir + "trees.dt1");
    // 31 * 60 = 1860 is the last slot. Record 3 fills it while slots 3 to 30 get no text, so this
    // record has a gap between its used slots.
    if (r == 3) bin.text(1860, dir + "last.dt1");
    bin.u32(1920, r < 3 ? 1 : 2).u32(1924, r == 3 ? 1 : 0);
  }
  dirs.write_bin("lvltypes", bin.bytes());
}

// Even rows are the Down warps and odd rows the Up warps. The bin follows that order through r %
// 2, so swapping rows in the template alone would set the names against the wrong values.
void lvlwarp(const SampleDirs& dirs) {
  dirs.write_template("LvlWarp", table({{"Name", "Id", "SelectX", "SelectY", "SelectDX", "SelectDY", "ExitWalkX",
                                         "ExitWalkY", "OffsetX", "OffsetY", "LitVersion", "Tiles", "Direction",
                                         "Beta"},
                                        {"Cellar Down", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                                        {"Cellar Up", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                                        {"Burrow Down", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                                        {"Burrow Up", "", "", "", "", "", "", "", "", "", "", "", "", ""}}));
  Bin bin(48);
  for (uint32_t r = 0; r < 4; ++r) {
    bin.record().i32(0, static_cast<int32_t>(r)).i32(4, -80).i32(8, -40).i32(12, 160).i32(16, 80);
    // The step at 20 changes sign with the direction, 2 for Down and -2 for Up, and the letter at
    // 44 changes with it from l to r.
    bin.i32(20, r % 2 == 0 ? 2 : -2).i32(24, 3).i32(28, -120).i32(32, -70).i32(36, r % 2).i32(40, 4);
    bin.text(44, r % 2 == 0 ? "l" : "r");
  }
  dirs.write_bin("LvlWarp", bin.bytes());
}

void automap(const SampleDirs& dirs) {
  const std::vector<std::string> header = {"LevelName", "TileName", "Style", "StartSequence", "EndSequence",
                                           "Type1",     "Cel1",     "Type2", "Cel2",          "Type3",
                                           "Cel3",      "Type4",    "Cel4"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const char* type : {"floor", "wall", "wall", "door"}) rows.push_back({{"Type1", type}});
  dirs.write_template("automap", template_text(header, rows));
  Bin bin(44);
  const char* const kTiles[] = {"fl", "wl", "wr", "dr"};
  for (uint32_t r = 0; r < 4; ++r) {
    // The first text has 16 bytes and the second 8 before the number at 24. Two records share each
    // level text, so the level alone does not identify a record.
    bin.record().text(0, r < 2 ? "1 Camp" : "1 Moor").text(16, kTiles[r]).u8(24, static_cast<uint8_t>(r));
    // Record 0 has 255 in both bytes. The others hold a range: r = 2 gives 2 and 4.
    bin.u8(25, r == 0 ? 0xFF : static_cast<uint8_t>(r)).u8(26, r == 0 ? 0xFF : static_cast<uint8_t>(r + 2));
    bin.i32(28, 10 + static_cast<int32_t>(r)).i32(32, r == 3 ? -1 : 0);
  }
  dirs.write_bin("automap", bin.bytes());
}

// Names and tokens are parallel arrays indexed by r, so an object needs an entry in both. The Id
// cell is 77 in every row and matches no row position.
void objects(const SampleDirs& dirs) {
  const char* const kNames[] = {"Wooden Chest", "Iron Gate", "Stone Well", "Moss Shrine"};
  const char* const kTokens[] = {"C1", "GT", "WL", "SH"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (uint32_t r = 0; r < 4; ++r) {
    rows.push_back({{"Name", kNames[r]}, {"description - not loaded", std::string("the ") + kNames[r]},
                    {"Flicker", r == 3 ? "1" : ""}, {"Id", "77"}});
  }
  dirs.write_template("objects", template_text(world_headers::objects(), rows));
  Bin bin(448);
  for (uint32_t r = 0; r < 4; ++r) {
    // The token starts at 192 and byte 195 is a field of its own, so a token has three bytes: two
    // letters and a closing zero.
    bin.record().text(0, kNames[r]).text(192, kTokens[r]).u8(195, 1);
    bin.u8(196, 1).u8(197, r == 0 ? 1 : 0).u32(208, 2 + r).u32(212, 2);
    bin.u32(216, 1).u32(220, 12 + r).u16(248, 256).u16(250, 128).u8(264, r == 2 ? 1 : 0).u8(272, r == 3 ? 1 : 0);
    bin.u8(288, 1).u8(296, r == 1 ? 1 : 0).u8(297, 1).u8(313, r == 3 ? 1 : 0).u8(314, r == 1 ? 1 : 0);
    // 0xFFFFFFF0 is the bit pattern of -16, written through the unsigned call; record 1 alone has
    // it.
    bin.u8(316, r == 1 ? 2 : 0).u8(319, 1).u8(320, 1).u32(328, r == 1 ? 0xFFFFFFF0 : 0).u32(332, 4);
    bin.u8(336, 1).u8(337, r == 1 ? 1 : 0).u8(353, r == 1 ? 2 : 1).u8(354, 0xFF).u8(355, 1);
    bin.u8(356, 200).u8(357, 180).u8(358, 160).u8(359, static_cast<uint8_t>(r)).i32(360, -2);
    bin.u8(365, 1).u8(366, 3).u8(367, r == 3 ? 2 : 0).u8(368, 1).u8(369, r == 0 ? 1 : 0);
    bin.i32(376, static_cast<int32_t>(r) * 10).i32(380, -1).u8(412, r == 1 ? 5 : 0).i32(416, -10).i32(420, -20);
    bin.i32(424, 20).i32(428, 40).u8(433, static_cast<uint8_t>(r + 1)).u8(435, static_cast<uint8_t>(r + 1));
    // 444 is the last u32 of the 448 bytes, with 300 to 303 telling the records apart.
    bin.u8(439, r == 2 ? 1 : 0).u32(444, 300 + r);
  }
  dirs.write_bin("objects", bin.bytes());
}

// The record holds eight u32 from 0, eight bytes from 32 and eight bytes from 40, then two single
// flags. Entry i of one run belongs with entry i of the others, and the first three of each are
// filled here.
void objgroup(const SampleDirs& dirs) {
  std::vector<std::string> header = {"GroupName", "Offset"};
  for (const char* family : {"ID", "DENSITY", "PROB"}) world_headers::add_numbered(header, family, 0, 8);
  header.insert(header.end(), {"SHRINES", "WELLS"});
  const char* const kNames[] = {"Camp Barrels", "Moor Stones", "Quarry Carts", "Cellar Urns"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  for (const char* name : kNames) rows.push_back({{"GroupName", name}, {"Offset", "5"}});
  dirs.write_template("objgroup", template_text(header, rows));
  Bin bin(52);
  for (uint32_t r = 0; r < 4; ++r) {
    // The three bytes from 40 add up to 100 (50 + 30 + 20); keep that sum when changing one of
    // them.
    bin.record().u32(0, r).u32(4, r + 1).u32(8, 3).u8(32, 8).u8(33, 4).u8(34, 2).u8(40, 50).u8(41, 30).u8(42, 20);
    bin.u8(48, r == 1 ? 1 : 0).u8(49, r == 2 ? 1 : 0);
  }
  dirs.write_bin("objgroup", bin.bytes());
}

// Shared by the mode and type tables, whose records have the same layout: the name at 0 with 32
// bytes, then the token. The template gets one wholly empty row per entry, so names and tokens
// reach only the bin, while the row count still agrees.
void object_names(const SampleDirs& dirs, const char* name, const std::vector<std::string>& header,
                  const std::vector<std::pair<const char*, const char*>>& entries) {
  std::vector<std::vector<std::pair<std::string, std::string>>> rows(entries.size());
  dirs.write_template(name, template_text(header, rows));
  Bin bin(52);
  for (const auto& [text, token] : entries) bin.record().text(0, text).text(32, token);
  dirs.write_bin(name, bin.bytes());
}

void objmode(const SampleDirs& dirs) {
  object_names(dirs, "objmode", {"Name", "Token"},
               {{"Neutral", "NU"}, {"Operating", "OP"}, {"Opened", "ON"}, {"Special 1", "S1"}});
}

// Differs from the modes by the extra Beta column in the header; no value is written for it in the
// bin.
void objtype(const SampleDirs& dirs) {
  object_names(dirs, "objtype", {"Name", "Token", "Beta"},
               {{"Camp Wall", "CW"}, {"Moor Tree", "MT"}, {"Quarry Rock", "QR"}, {"Cellar Door", "CD"}});
}

void shrines(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "Code",  "Shrine Type", "Shrine name", "Effect",    "Arg0",        "Arg1", "Duration in frames",
      "reset time in minutes", "rarity", "view name", "niftyphrase", "effectclass", "LevelMin"};
  const char* const kEffects[] = {"none", "refill life", "refill mana", "more armor"};
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
  // The effect text is what tells the template rows apart. Its order has to match kViews and
  // kPhrases, which fill the bin by the same index.
  for (const char* effect : kEffects) rows.push_back({{"Shrine Type", "Shrine"}, {"Effect", effect}});
  dirs.write_template("shrines", template_text(header, rows));
  const char* const kViews[] = {"Quiet Shrine", "Healing Shrine", "Spring Shrine", "Bark Shrine"};
  const char* const kPhrases[] = {"Nothing stirs", "You feel whole", "Your mind clears", "Your skin hardens"};
  Bin bin(184);
  for (uint32_t r = 0; r < 4; ++r) {
    // Record 3, the "more armor" row, is the only one with values other than 0 at 4 and 12. Byte
    // 16 runs 0, 2, 4, 6.
    bin.record().u32(0, r).u32(4, r == 3 ? 100 : 0).u32(12, r == 3 ? 2400 : 0).u8(16, static_cast<uint8_t>(r * 2));
    // The view name has 32 bytes, from 18 to 50, and the phrase 128, from 50 to 178.
    bin.u8(17, static_cast<uint8_t>(r + 1)).text(18, kViews[r]).text(50, kPhrases[r]);
    bin.u16(178, static_cast<uint16_t>(r)).u16(180, static_cast<uint16_t>(r == 0 ? 0 : r * 3));
  }
  dirs.write_bin("shrines", bin.bytes());
}

}  // namespace

// These lines stand outside the unnamed namespace but in the same file, so they can still name its
// functions. A new sample needs its own line here; object_names has none because it is reached
// through objmode and objtype.
REGISTER_SAMPLE(levels, levels);
REGISTER_SAMPLE(lvlmaze, lvlmaze);
REGISTER_SAMPLE(lvlprest, lvlprest);
REGISTER_SAMPLE(lvlsub, lvlsub);
REGISTER_SAMPLE(lvltypes, lvltypes);
REGISTER_SAMPLE(lvlwarp, lvlwarp);
REGISTER_SAMPLE(automap, automap);
REGISTER_SAMPLE(objects, objects);
REGISTER_SAMPLE(objgroup, objgroup);
REGISTER_SAMPLE(objmode, objmode);
REGISTER_SAMPLE(objtype, objtype);
REGISTER_SAMPLE(shrines, shrines);

}  // namespace samples
