#include "engine/device_jobs.h"
#include "engine/page_device.h"
#include "engine/plotter_output.h"
#include "engine/vector_sink.h"

namespace engine {

namespace {

// The device that plays each vector kind of driver.
struct VectorDevice {
  int16_t kind;
  VectorSink& (*sink)();
};

constexpr VectorDevice kVectorDevices[] = {
    {7, PageDeviceSink},
    {8, PlotterSink},
};

}  // namespace

VectorSink* VectorSinkOfKind(int16_t kind) {
  for (const VectorDevice& device : kVectorDevices) {
    if (device.kind != kind) continue;
    return DeviceJobs.SinkInstead != nullptr ? DeviceJobs.SinkInstead : &device.sink();
  }
  return nullptr;
}

}  // namespace engine
