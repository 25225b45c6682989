// run_tree: a run of the built program that fails the calling test when the run touched its
// inputs or wrote beside its output directory. The one fixture that needs GoogleTest, so the
// rest of the fixtures also serve the sample generator and the bench tool.
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace fixture {

namespace {

// The files of the tree's root outside its three directories, except the run log.
std::map<std::string, std::string> files_beside(const RunTree& tree) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(tree.root.path())) {
    const fs::path& path = entry.path();
    if (path == tree.template_dir || path == tree.bin_dir || path == tree.output_dir) continue;
    if (path.filename() == "output.txt") continue;
    if (entry.is_directory()) {
      for (auto& [name, bytes] : input_files({path})) files[name] = std::move(bytes);
    } else if (entry.is_regular_file()) {
      files[path.string()] = read_file(path);
    }
  }
  return files;
}

}  // namespace

RunResult run_tree(const RunTree& tree, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(),
                                   "-output", tree.output_dir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto inputs = tree.inputs();
  const auto beside = files_beside(tree);
  RunResult result = run_program(tree.root.path(), args);
  for (const std::string& name : changed_files(inputs, tree.inputs())) ADD_FAILURE() << "the run changed input " << name;
  for (const std::string& name : changed_files(beside, files_beside(tree))) {
    ADD_FAILURE() << "the run wrote outside its output directory: " << name;
  }
  return result;
}

}  // namespace fixture
