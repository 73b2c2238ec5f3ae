#include "quillane/shell/thumblistcommands.h"

#include "common/imageeditop.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "platform/mail/mailsender.h"
#include "platform/ui/messagebox.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/picturemail.h"
#include "quillane/shell/thumblist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace quillane {

namespace {

// The list's own share of the frame's picture commands.
struct Turn {
    int id;
    int value;
};
constexpr Turn kTurns[] = {{cmd::kViewRotateLeft, ImageEditOp::kTurnLeft},
                           {cmd::kViewRotate180, ImageEditOp::kTurnHalf},
                           {cmd::kViewRotateRight, ImageEditOp::kTurnRight}};

// Moves a file to the desktop's trash. Qt files it under a folder relative to
// the working folder when it cannot make the home trash (the data folder
// missing on a new account): the data folder is made first, and a file that
// lands anywhere but a trash folder is put back.
bool MoveToTrash(const QString& path) {
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) return false;
    if (QFileInfo(inTrash).isAbsolute()) return true;
    QFile::rename(inTrash, path);
    return false;
}

}  // namespace

CThumbListCommands::CThumbListCommands(CThumbList& list) : QObject(&list), m_list(list) {}

CThumbListCommands::State CThumbListCommands::GetState(int id) const {
    const CThumbListCore& core = m_list.Core();
    const bool items = core.GetItemCount() > 0;
    const QList<int> rows = m_list.GetSelectedRows();
    const bool selected = !rows.isEmpty();
    State s;
    switch (id) {
    case cmd::kAddToPage:
    case cmd::kReplaceImages: s.enabled = selected && FrameEnables(id); break;
    case cmd::kListBrowseImages:
    case cmd::kListEmail: s.enabled = true; break;
    case cmd::kSortByName:
        s.enabled = items;
        s.checked = !core.m_bSortByType && core.m_nSortRequest == CThumbListCore::kSortName;
        break;
    case cmd::kSortByType:
        s.enabled = items;
        s.checked = core.m_bSortByType && core.m_bSorted && core.m_nSortRequest == CThumbListCore::kSortName;
        break;
    case cmd::kSortBySize:
        s.enabled = items;
        s.checked = core.m_nSortRequest == CThumbListCore::kSortSize && core.m_bSorted;
        break;
    case cmd::kSortByTime:
        s.enabled = items;
        s.checked = core.m_nSortRequest == CThumbListCore::kSortTime && core.m_bSorted;
        break;
    case cmd::kViewRotateLeft:
    case cmd::kViewRotate180:
    case cmd::kViewRotateRight:
    case cmd::kViewFlipHorizontal:
    case cmd::kViewFlipVertical:
    case cmd::kListRotateDialog:
    case cmd::kListFlipDialog:
    case cmd::kDeleteImage:
    case cmd::kListMoveToTrash: s.enabled = selected; break;
    case cmd::kEditImage:
    case cmd::kListRename: s.enabled = rows.size() == 1; break;
    case cmd::kListClearAction: {
        const CThumbListItem* first = selected ? m_list.Model()->ItemAt(rows.front()) : nullptr;
        s.enabled = first && first->IsLoaded() && !first->GetThumbObj()->m_editOps.empty();
        break;
    }
    case cmd::kListSelectAll:
    case cmd::kRefresh: s.enabled = items; break;
    default: break;
    }
    return s;
}

bool CThumbListCommands::Run(int id) {
    if (!GetState(id).enabled) return false;
    for (const Turn& t : kTurns)
        if (t.id == id) {
            m_list.RotateSelected(t.value);
            return true;
        }
    switch (id) {
    case cmd::kAddToPage:
    case cmd::kReplaceImages:
        if (runOnFrame) runOnFrame(id);
        break;
    case cmd::kListBrowseImages:
        if (runOnFrame) runOnFrame(cmd::kBrowseImages);
        break;
    case cmd::kSortByName: m_list.SortBy(CThumbListCore::kSortName); break;
    case cmd::kSortByType: m_list.SortBy(CThumbListCore::kSortName, true); break;
    case cmd::kSortBySize: m_list.SortBy(CThumbListCore::kSortSize); break;
    case cmd::kSortByTime: m_list.SortBy(CThumbListCore::kSortTime); break;
    case cmd::kViewFlipHorizontal: m_list.FlipSelected(false, true); break;
    case cmd::kViewFlipVertical: m_list.FlipSelected(true, false); break;
    case cmd::kListRotateDialog:
        if (const auto choice = ImageEditorServices().RunRotateDialog(DIALOG_SOURCE_THUMBNAIL))
            m_list.RotateSelected(choice->angle, choice->background);
        m_list.setFocus(Qt::OtherFocusReason);
        break;
    case cmd::kListFlipDialog:
        if (const auto choice = ImageEditorServices().RunFlipDialog(DIALOG_SOURCE_THUMBNAIL))
            m_list.FlipSelected(choice->flip, choice->mirror);
        m_list.setFocus(Qt::OtherFocusReason);
        break;
    case cmd::kEditImage: m_list.EditSelected(); break;
    case cmd::kListClearAction: ClearActions(); break;
    case cmd::kListSelectAll:
        m_list.selectAll();
        m_list.viewport()->update();
        break;
    case cmd::kDeleteImage: m_list.DeleteSelected(); break;
    case cmd::kListMoveToTrash: MoveSelectedToTrash(); break;
    case cmd::kListRename: m_list.EditSelectedLabel(); break;
    case cmd::kListEmail: SendByMail(); break;
    case cmd::kRefresh: m_list.RefreshKey(0); break;
    default: return false;
    }
    return true;
}

std::unique_ptr<QMenu> CThumbListCommands::MakeContextMenu(QWidget* parent) {
    if (m_list.Core().GetItemCount() == 0) return nullptr;
    const QList<int> rows = m_list.GetSelectedRows();
    if (!rows.isEmpty()) {
        const CThumbListItem* first = m_list.Model()->ItemAt(rows.front());
        if (!first || !first->IsLoaded()) return nullptr;
    }
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("ThumbMenu"));
    menu->setTitle(tr("Quillane"));
    for (int id : ListContextMenu()) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        const QString text = CommandText(id);
        QString label = text.section(QLatin1Char('\t'), 0, 0);
        const QString keys = text.section(QLatin1Char('\t'), 1).trimmed();
        if (!keys.isEmpty()) label += QLatin1Char('\t') + keys;
        QAction* a = menu->addAction(label);
        a->setData(id);
        a->setObjectName(QStringLiteral("list%1").arg(id));
        const State s = GetState(id);
        a->setEnabled(s.enabled);
        a->setCheckable(s.checked.has_value());
        if (s.checked) a->setChecked(*s.checked);
        connect(a, &QAction::triggered, this, [this, id] { Run(id); });
    }
    return menu;
}

void CThumbListCommands::ClearActions() {
    for (int row : m_list.GetSelectedRows()) {
        CThumbListItem* item = m_list.Model()->ItemAt(row);
        if (!item || !item->IsLoaded()) return;
        CThumbObj* obj = item->GetThumbObj();
        obj->m_editOps.clear();
        obj->m_bLoaded = false;
        obj->SetHasThumbnail(false);
    }
    m_list.RefreshKey(17);
}

void CThumbListCommands::MoveSelectedToTrash() {
    const QList<int> rows = m_list.GetSelectedRows();
    QStringList failed;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const CThumbListItem* item = m_list.Model()->ItemAt(*it);
        if (!item) continue;
        const QString path = item->GetFullPath();
        if (MoveToTrash(path))
            m_list.Core().DeleteItem(*it);
        else
            failed.prepend(path);
    }
    m_list.SetStatusText(
        QCoreApplication::translate("quillane::CThumbList", "Total %1 Images").arg(m_list.Core().GetItemCount()));
    m_list.viewport()->update();
    if (!failed.isEmpty())
        AfxMessageBox(tr("Could not move these pictures to the trash:\r\n%1").arg(failed.join(QStringLiteral("\r\n"))),
                      MB_OK | MB_ICONSTOP);
}

void CThumbListCommands::SendByMail() {
    const QList<int> rows = m_list.GetSelectedRows();
    if (rows.isEmpty()) return;
    std::vector<CPictureMail::Picture> pictures;
    for (int row : rows) {
        const CThumbListItem* item = m_list.Model()->ItemAt(row);
        if (!item) continue;
        CPictureMail::Picture p;
        p.path = item->GetFullPath();
        p.fileName = item->GetFileName();
        p.size = QFileInfo(p.path).size();
        // A picture with recorded edits would go as the file, without them.
        p.attachable = item->IsLoaded() && item->GetThumbObj()->m_editOps.empty();
        pictures.push_back(std::move(p));
    }
    QStringList skipped;
    const MailMessage message = CPictureMail::Compose(pictures, &skipped);
    if (!skipped.isEmpty()) {
        const QString names = skipped.join(QStringLiteral("\r\n"));
        if (message.attachments.isEmpty()) {
            AfxMessageBox(tr("None of the selected pictures can be sent: their thumbnails are still loading, or "
                             "they carry edits that the picture files do not have.\r\n%1")
                              .arg(names),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        AfxMessageBox(tr("%1 of the selected pictures are not attached: their thumbnails are still loading, or "
                         "they carry edits that the picture files do not have.\r\n%2")
                          .arg(skipped.size())
                          .arg(names),
                      MB_OK | MB_ICONINFORMATION);
    }
    const QStringList unsafe = CMailSender::UnsafeAttachments(message);
    if (!unsafe.isEmpty()) {
        AfxMessageBox(tr("These pictures cannot be handed to the mail program: their names or folders contain a "
                         "comma, a quote, a backslash or a line break, which it would misread. Rename them and try "
                         "again.\r\n%1")
                          .arg(unsafe.join(QStringLiteral("\r\n"))),
                      MB_OK | MB_ICONEXCLAMATION);
        emit mailDone(false);
        return;
    }
    CMailSender::Send(message, this, [this](CMailSender::Result result) {
        if (result == CMailSender::kNoMailer)
            AfxMessageBox(tr("Unable to load mail system support."), MB_OK | MB_ICONEXCLAMATION);
        else if (result == CMailSender::kFailed)
            AfxMessageBox(tr("Send Mail failed to send message."), MB_OK | MB_ICONEXCLAMATION);
        emit mailDone(result == CMailSender::kHandedOver);
    });
}

}  // namespace quillane
