#pragma once
// Points the scanner library at a private configuration that offers only
// its built-in virtual test scanners ("test:0", "test:1"), whatever is
// attached to the machine. The scanner hosts started while one lives read
// it (they inherit the environment); keep it while scanning.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class CSaneTestConfig {
public:
    // `extra` lines go into the test backend's settings (for example
    // "read-delay true").
    explicit CSaneTestConfig(const QByteArray& extra = QByteArray()) {
        Write("dll.conf", "test\n");
        Write("test.conf", QByteArray("number_of_devices 2\n"
                                      "mode Gray\n"
                                      "depth 8\n"
                                      "hand-scanner false\n"
                                      "three-pass false\n"
                                      "three-pass-order RGB\n"
                                      "resolution_min 1.0\n"
                                      "resolution_max 1200.0\n"
                                      "resolution_quant 1.0\n"
                                      "resolution 25.0\n"
                                      "test-picture \"Solid black\"\n"
                                      "read-limit false\n"
                                      "read-limit-size 1\n"
                                      "read-delay false\n"
                                      "read-delay-duration 1000\n"
                                      "read-status-code \"Default\"\n"
                                      "geometry_min 0.0\n"
                                      "geometry_max 200.0\n"
                                      "geometry_quant 1.0\n"
                                      "tl_x 0.0\n"
                                      "tl_y 0.0\n"
                                      "br_x 40.0\n"
                                      "br_y 50.0\n") +
                               extra);
        m_previous = qgetenv("SANE_CONFIG_DIR");
        m_hadPrevious = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
        // No trailing separator: the system's folders are not searched.
        qputenv("SANE_CONFIG_DIR", m_dir.path().toLocal8Bit());
    }
    ~CSaneTestConfig() {
        if (m_hadPrevious)
            qputenv("SANE_CONFIG_DIR", m_previous);
        else
            qunsetenv("SANE_CONFIG_DIR");
    }
    CSaneTestConfig(const CSaneTestConfig&) = delete;
    CSaneTestConfig& operator=(const CSaneTestConfig&) = delete;

    // Whether the virtual test scanner is installed on this machine.
    static bool BackendInstalled() {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/aarch64-linux-gnu/sane", "/usr/lib/sane",
                                "/usr/local/lib/sane"})
            if (QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/libsane-test.so.1"))) return true;
        return false;
    }

    // Why the tests that scan through the virtual test scanner do not run
    // here, or empty when they do.
    static QString SkipReason() {
        if (!BackendInstalled()) return QStringLiteral("the virtual test scanner is not installed");
        return {};
    }

private:
    void Write(const char* name, const QByteArray& text) {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }

    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
