// The page device: a printer with a graphics language of its own on a 2400 x 1500 page. It takes
// the script twice: the text in the first pass, the drawing in the second between the page's
// header and trailer. Its state is the job's (DeviceJobs).
#pragma once

#include "engine/vector_sink.h"

namespace engine {

VectorSink& PageDeviceSink();

}  // namespace engine
