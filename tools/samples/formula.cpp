// Samples of the four compiled formula files: itemscode, misscode, skillscode, skilldesccode.
// Each holds a few postfix formulas back to back, the first at offset 0. Their references use
// entries 0 to 3 of the lists they name (itemstatcost, skills, missiles, skillcalc, misscalc).
#include <initializer_list>
#include <string>

#include "sample_kit.h"

namespace samples {
namespace {

// Token bytes of the compiled formula code.
enum : int {
  END = 0x00,
  CALL = 0x01,
  CALC = 0x04,
  INT8 = 0x07,
  INT16 = 0x08,
  INT32 = 0x09,
  LESS = 0x0A,
  GREATER = 0x0B,
  ADD = 0x10,
  SUB = 0x11,
  MUL = 0x12,
  DIV = 0x13,
  NEG = 0x15,
  COND = 0x16,
};

// Appends one formula given as its bytes.
void formula(std::string& file, std::initializer_list<int> code) {
  for (int byte : code) file += static_cast<char>(static_cast<unsigned char>(byte));
}

void itemscode(const SampleDirs& dirs) {
  std::string file;
  formula(file, {INT8, 3, INT8, 0, CALL, 3, END});                                     // stat(key 3.accr)
  formula(file, {INT32, 0xE8, 0x03, 0, 0, INT8, 10, MUL, END});                        // 1000*10
  formula(file, {INT8, 1, INT8, 2, ADD, INT8, 3, MUL, END});                           // (1+2)*3
  formula(file, {INT8, 1, INT8, 1, INT8, 1, CALL, 3, INT8, 4, DIV, CALL, 1, END});     // max(1,stat/4)
  formula(file, {INT8, 5, INT8, 10, CALL, 2, END});                                    // rand(5,10)
  formula(file, {CALC, 0, INT8, 2, MUL, END});                                         // calc 0 * 2
  formula(file, {CALC, 1, INT8, 10, GREATER, INT8, 1, INT8, 0, COND, END});            // (calc>10)?1:0
  dirs.write_bin("itemscode", file);
}

void misscode(const SampleDirs& dirs) {
  std::string file;
  formula(file, {INT8, 2, INT8, 3, CALL, 4, END});                                     // miss(key 2.calc 3)
  formula(file, {INT8, 1, INT8, 0, CALL, 3, INT8, 5, ADD, END});                       // skill(1.0)+5
  formula(file, {CALC, 1, INT8, 3, DIV, END});                                         // calc 1 / 3
  formula(file, {INT8, 0, INT8, 1, INT8, 2, CALL, 6, END});                            // sklvl(0.1.2)
  formula(file, {INT8, 2, INT8, 2, CALL, 5, INT8, 100, CALL, 0, NEG, END});            // -min(stat,100)
  dirs.write_bin("misscode", file);
}

void skillscode(const SampleDirs& dirs) {
  std::string file;
  formula(file, {INT8, 0, INT8, 1, CALL, 3, END});                                     // skill(0.1)
  formula(file, {CALC, 2, INT8, 5, MUL, INT8, 100, DIV, END});                         // calc 2*5/100
  formula(file, {INT8, 1, INT8, 0, INT8, 3, CALL, 6, END});                            // sklvl(1.0.3)
  formula(file, {INT8, 0, INT8, 0, CALL, 5, INT8, 1, CALL, 1, END});                   // max(stat,1)
  formula(file, {INT32, 0x10, 0x27, 0, 0, INT16, 0xF4, 0x01, SUB, END});               // 10000-500
  formula(file, {INT8, 1, INT8, 2, CALL, 4, INT8, 2, MUL, END});                       // miss(1.2)*2
  dirs.write_bin("skillscode", file);
}

void skilldesccode(const SampleDirs& dirs) {
  std::string file;
  formula(file, {INT8, 2, INT8, 3, CALL, 3, END});                                     // skill(2.3)
  formula(file, {INT8, 1, INT8, 3, CALL, 2, CALC, 0, ADD, END});                       // rand(1,3)+calc 0
  formula(file, {CALC, 1, CALC, 2, LESS, CALC, 1, CALC, 2, COND, END});                // (a<b)?a:b
  formula(file, {INT8, 5, INT8, 2, MUL, NEG, END});                                    // -(5*2)
  formula(file, {INT8, 3, INT8, 2, INT8, 1, CALL, 6, END});                            // sklvl(3.2.1)
  dirs.write_bin("skilldesccode", file);
}

}  // namespace

REGISTER_SAMPLE(itemscode, itemscode);
REGISTER_SAMPLE(misscode, misscode);
REGISTER_SAMPLE(skillscode, skillscode);
REGISTER_SAMPLE(skilldesccode, skilldesccode);

}  // namespace samples
