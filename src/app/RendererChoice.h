#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace zorvan {

// Which renderer draws the window. Without a GPU, OpenGL is itself drawn on the CPU by a driver that
// compiles every shader with LLVM: for flat pages like ours Qt Quick's software renderer (the raster
// painter) draws the same picture sooner and with half the memory, and it loads no driver at start.
// With a GPU, or when the user has chosen a backend, the toolkit decides as usual.
struct RendererChoice {
    enum class Renderer { Toolkit, Software };

    Renderer renderer = Renderer::Toolkit;
    // Why, in a few words (logged under "zorvan.renderer" at info level).
    QString reason;

    // `driDirectory` is where the kernel lists the GPUs' device nodes.
    static RendererChoice choose(const QProcessEnvironment& environment,
                                 const QString& driDirectory = QStringLiteral("/dev/dri"));

    // Must run before the first window is created.
    void apply() const;
};

} // namespace zorvan
