// Costs of the object model's per-step paths: component lookup, object update, matrix rebuild.
#include <benchmark/benchmark.h>

#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "engine/JsonWriter.h"

namespace {

void BM_TransformRebuild(benchmark::State& state) {
  Nimb::Transform transform;
  transform.Rotation = 30.0f;
  for (auto _ : state) {
    // Moving the transform and raising the flag on each pass keeps GetMatrix from being timed on
    // an unchanged transform.
    transform.Translation.x += 1.0f;
    transform.IsDirty = true;
    benchmark::DoNotOptimize(transform.GetMatrix());
  }
}
BENCHMARK(BM_TransformRebuild);

void BM_GetComponent(benchmark::State& state) {
  Nimb::GameObject object;
  // Attached ahead of the timed loop, so the figure covers the lookup alone.
  for (int i = 0; i < 8; ++i) object.AddComponent(new Nimb::Transform());
  for (auto _ : state) benchmark::DoNotOptimize(object.GetComponent(Nimb::TransformKind));
}
BENCHMARK(BM_GetComponent);

void BM_WriteTransform(benchmark::State& state) {
  for (auto _ : state) {
    // A new writer for each pass keeps the text from growing across passes; its construction is
    // timed too.
    Nimb::JsonWriter writer;
    Nimb::Transform transform;
    writer.StartObject();
    // One reported iteration therefore covers 100 transform writes, not one.
    for (int i = 0; i < 100; ++i) transform.Write(writer);
    writer.EndObject();
    benchmark::DoNotOptimize(writer.Text().size());
  }
}
BENCHMARK(BM_WriteTransform);

}  // namespace
