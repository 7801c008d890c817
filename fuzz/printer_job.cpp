// A print job's bytes through the virtual printer: the first byte chooses the printer (its device
// type, 0 to 8, 0 telling the language from the bytes), the rest arrives in two pieces; the sheets
// printed are drawn at a small resolution, as a PNG page would draw them.
#include "fuzz_support.h"
#include "paper/interpreters.h"
#include "paper/sheets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  paper::Job job;
  job.deviceType = data[0] % 9;
  // Small paper keeps the printers' canvases small, so that many jobs run in a second.
  job.paperWidth = 2;
  job.paperHeight = 2;
  // The shipped page printer with binary counts frames its job by these keys; the page device
  // starts its job by key 16 too.
  job.keys[4] = "300";
  job.keys[7] = "\x1b@";
  job.keys[8] = "\x1e";
  job.keys[11] = "\x1bP";
  job.keys[14] = "\x1bQ";
  job.keys[15] = "\f";
  job.keys[16] =
      "\x1b"
      "C";
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t rest = size - 1, half = rest / 2;
  const auto printer = paper::InterpreterFor(job);
  printer->Feed(bytes, half);
  printer->Feed(bytes + half, rest - half);
  const paper::Document document = printer->Finish();
  for (size_t sheet = 0; sheet < document.sheets.size() && sheet < 2; ++sheet) {
    paper::RenderSheet(document.sheets[sheet], 6);
  }
  return 0;
}
