/*
 * Checks how uri-list text is read and written. LocalFilesOfUriList turns a list into local names,
 * and the test compares those names as folder bytes. UriListOfFiles, SetDraggedFiles and
 * DroppedFiles carry names through a list and a QMimeData. Loosely written lists from other
 * senders still read, and names that are not UTF-8 survive as bytes.
 */
#include "platform/fileio/urilist.h"

#include "platform/fileio/filenames.h"

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A name's bytes, as the folder holds them.
QByteArray Bytes(const QString& name) { return fileio::EncodeName(name); }

// Escapes are undone once, into raw bytes. %E9 gives the single byte E9, and %2523 gives %23, not
// #. No name comes from other hosts (anything but empty, localhost and this machine's name), other
// schemes, comment or blank lines, or file URIs with no path, a relative path or an escaped NUL.
TEST(UriList, ReadsEveryLocalNameWithItsBytes) {
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Case {
        QByteArray list;
        QList<QByteArray> want;
    };
    const Case cases[] = {
        {"file:///tmp/a.jpg\r\n", {"/tmp/a.jpg"}},
        {"file:///tmp/my%20photo.jpg", {"/tmp/my photo.jpg"}},    // no line end after the last
        {"file:///tmp/my photo.jpg\r\n", {"/tmp/my photo.jpg"}},  // a sender that does not escape
        {"file:///tmp/caf%C3%A9.jpg\r\n", {"/tmp/caf\xc3\xa9.jpg"}},
        {"file:///tmp/caf\xc3\xa9.jpg\r\n", {"/tmp/caf\xc3\xa9.jpg"}},
        {"file:///tmp/caf%E9.jpg\r\n", {"/tmp/caf\xe9.jpg"}},
        {"file:///tmp/%E9t%E9/x%FF%2523.jpg\r\n", {"/tmp/\xe9t\xe9/x\xff%23.jpg"}},
        {"FILE:///tmp/a.jpg\n", {"/tmp/a.jpg"}},
        {"file:/tmp/a.jpg\n", {"/tmp/a.jpg"}},
        {"file://localhost/tmp/a%E9.jpg\r\n", {"/tmp/a\xe9.jpg"}},
        {"file://" + host + "/tmp/a.jpg\r\n", {"/tmp/a.jpg"}},
        {"file://elsewhere.example/tmp/a.jpg\r\n", {}},
        {"file:///tmp/a.jpg#part\r\nfile:///tmp/b.jpg?x=1\r\n", {"/tmp/a.jpg", "/tmp/b.jpg"}},
        {"# a comment\r\nhttp://example.org/a.jpg\r\nfile:///a.jpg\r\n\r\nfile:///b%20c\r\n", {"/a.jpg", "/b c"}},
        {"file://\r\nfile:relative.jpg\r\nfile:///x%00y\r\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        QList<QByteArray> got;
        for (const QString& name : fileio::LocalFilesOfUriList(c.list)) got << Bytes(name);
        EXPECT_EQ(got, c.want) << c.list.toStdString();
    }
}

TEST(UriList, WrittenListsReadBackAndCarryTheBytes) {
    const QStringList paths = {QStringLiteral("/tmp/a b.jpg"), fileio::DecodeName("/tmp/caf\xe9/\xff#1?.png"),
                               QString::fromUtf8("/tmp/\xe7\x85\xa7\xe7\x89\x87.jpg")};
    const QByteArray list = fileio::UriListOfFiles(paths);
    // Writing escapes the space, the bytes E9 and FF, # and ? in upper-case hex, and ends each
    // entry with CR LF.
    EXPECT_TRUE(list.startsWith("file:///tmp/a%20b.jpg\r\nfile:///tmp/caf%E9/%FF%231%3F.png\r\n")) << list.data();
    EXPECT_EQ(fileio::LocalFilesOfUriList(list), paths);

    QMimeData mime;
    // An empty QMimeData and a null pointer both yield no files.
    EXPECT_TRUE(fileio::DroppedFiles(&mime).isEmpty());
    EXPECT_TRUE(fileio::DroppedFiles(nullptr).isEmpty());
    fileio::SetDraggedFiles(mime, paths);
    EXPECT_EQ(fileio::DroppedFiles(&mime), paths);
    // Other programs read the same list.
    ASSERT_EQ(mime.urls().size(), 3);
    EXPECT_EQ(mime.urls()[0].toLocalFile(), paths[0]);
    EXPECT_EQ(mime.urls()[2].toLocalFile(), paths[2]);
}

}  // namespace
