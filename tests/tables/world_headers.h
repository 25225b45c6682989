// Header lines of the world tables' templates whose columns come in long numbered families
// (levels.txt, objects.txt, lvltypes.txt), shared by the tests and the sample generator.
#pragma once

#include <string>
#include <vector>

namespace world_headers {

inline void add_numbered(std::vector<std::string>& header, const std::string& prefix, int first, int count) {
  for (int i = 0; i < count; ++i) header.push_back(prefix + std::to_string(first + i));
}

inline void add_difficulty(std::vector<std::string>& header, const std::string& name) {
  header.insert(header.end(), {name, name + "(N)", name + "(H)"});
}

// Every column of levels.txt: the 180 compiled ones, "Name" first and the not compiled
// camt1-camt3 and Beta.
inline std::vector<std::string> levels() {
  std::vector<std::string> h = {"Name",     "Id",    "Pal",      "Act",       "Teleport", "Rain",     "Mud",
                                "NoPer",    "IsInside", "DrawEdges", "WarpDist", "MonLvl1", "MonLvl2", "MonLvl3",
                                "MonLvl1Ex", "MonLvl2Ex", "MonLvl3Ex"};
  add_difficulty(h, "MonDen");
  add_difficulty(h, "MonUMin");
  add_difficulty(h, "MonUMax");
  h.insert(h.end(), {"MonWndr", "MonSpcWalk", "Quest", "rangedspawn", "NumMon"});
  for (const char* family : {"mon", "nmon", "umon"}) add_numbered(h, family, 1, 25);
  add_numbered(h, "cmon", 1, 4);
  add_numbered(h, "cpct", 1, 4);
  add_numbered(h, "camt", 1, 4);
  h.push_back("Waypoint");
  add_numbered(h, "ObjGrp", 0, 8);
  add_numbered(h, "ObjPrb", 0, 8);
  h.insert(h.end(), {"LevelName", "LevelWarp", "EntryFile", "Themes", "FloorFilter", "BlankScreen", "SoundEnv",
                     "QuestFlag", "QuestFlagEx", "Layer"});
  add_difficulty(h, "SizeX");
  add_difficulty(h, "SizeY");
  h.insert(h.end(), {"OffsetX", "OffsetY", "Depend", "DrlgType", "LevelType", "SubType", "SubTheme", "SubWaypoint",
                     "SubShrine"});
  add_numbered(h, "Vis", 0, 8);
  add_numbered(h, "Warp", 0, 8);
  h.insert(h.end(), {"Intensity", "Red", "Green", "Blue", "Portal", "Position", "SaveMonsters", "LOSDraw", "Beta"});
  return h;
}

// Every column of objects.txt: the 157 compiled ones and the not compiled Id,
// "description - not loaded" and Flicker.
inline std::vector<std::string> objects() {
  std::vector<std::string> h = {"Name", "description - not loaded", "Id", "Token", "SpawnMax"};
  add_numbered(h, "Selectable", 0, 8);
  h.insert(h.end(), {"TrapProb", "SizeX", "SizeY"});
  for (const char* family : {"FrameCnt", "FrameDelta", "CycleAnim", "Lit", "BlocksLight", "HasCollision"}) {
    add_numbered(h, family, 0, 8);
  }
  h.push_back("IsAttackable0");
  add_numbered(h, "Start", 0, 8);
  add_numbered(h, "OrderFlag", 0, 8);
  h.insert(h.end(), {"EnvEffect", "IsDoor", "BlocksVis", "Orientation", "PreOperate", "Trans"});
  add_numbered(h, "Mode", 0, 8);
  h.insert(h.end(), {"Xoffset", "Yoffset", "Draw", "HD", "TR", "LG", "RA", "LA", "RH", "LH", "SH"});
  add_numbered(h, "S", 1, 8);
  h.insert(h.end(), {"TotalPieces", "Xspace", "Yspace", "Red", "Green", "Blue", "SubClass", "NameOffset",
                     "Flicker", "MonsterOK", "OperateRange", "ShrineFunction", "Act", "Lockable", "Gore", "Restore",
                     "RestoreVirgins", "Sync"});
  add_numbered(h, "Parm", 0, 8);
  h.insert(h.end(), {"nTgtFX", "nTgtFY", "nTgtBX", "nTgtBY", "Damage", "CollisionSubst", "Left", "Top", "Width",
                     "Height", "Beta", "InitFn", "PopulateFn", "OperateFn", "ClientFn", "Overlay", "BlockMissile",
                     "DrawUnder", "OpenWarp", "AutoMap"});
  return h;
}

// Every column of lvltypes.txt: Name, Id, the 32 files ("File 1" ...), Beta, Act, Expansion.
inline std::vector<std::string> lvltypes() {
  std::vector<std::string> h = {"Name", "Id"};
  add_numbered(h, "File ", 1, 32);
  h.insert(h.end(), {"Beta", "Act", "Expansion"});
  return h;
}

// The index of a header name, or the header's size when it is missing.
inline size_t column_of(const std::vector<std::string>& header, const std::string& name) {
  size_t i = 0;
  while (i < header.size() && header[i] != name) ++i;
  return i;
}

}  // namespace world_headers
