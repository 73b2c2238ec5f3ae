/*
 * Builds the thumbnail list's command table and its context menu. AddCommands registers each
 * command id with what runs it and, for most, when it is enabled and whether it shows checked,
 * mostly as lambdas over the list and its core. Run and GetState look commands up in that table.
 * MakeContextMenu walks the context-menu id list, turning 0 into a separator and every other id
 * into an action whose state is read once, when the menu is built. Clearing edits, moving files to
 * the trash and mailing live here and report through message boxes and the mailDone signal.
 */
#include "quillane/shell/thumblistcommands.h"

#include "common/imageeditop.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/trash.h"
#include "platform/mail/mailsender.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/picturemail.h"
#include "quillane/shell/thumblist.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace quillane {

namespace {

// The list's own share of the frame's picture commands.
struct Turn {
    int id;
    int value;
};
// Each turn command maps to the turn value that RotateSelected takes.
constexpr Turn kTurns[] = {{cmd::kViewRotateLeft, ImageEditOp::kTurnLeft},
                           {cmd::kViewRotate180, ImageEditOp::kTurnHalf},
                           {cmd::kViewRotateRight, ImageEditOp::kTurnRight}};

// In the list's menu Add names the double click that does the same; the
// Image menu's item has no such hint.
const char* const kAddToPageInList = QT_TRANSLATE_NOOP("CMainFrame", "Add Image(s) to Page\tDbl+Click");

}  // namespace

// The table is filled as soon as the object exists.
CThumbListCommands::CThumbListCommands(CThumbList& list) : QObject(&list), m_list(list) { AddCommands(); }

void CThumbListCommands::AddCommands() {
    CThumbList& list = m_list;
    // The lambdas capture the list by reference and read it when called, not when registered.
    const auto items = [&list] { return list.Core().GetItemCount() > 0; };
    const auto selected = [&list] { return !list.GetSelectedRows().isEmpty(); };
    const auto oneSelected = [&list] { return list.GetSelectedRows().size() == 1; };
    // Add and Replace are the main window's: it runs them and has its say
    // on whether they are offered.
    for (const int id : {cmd::kAddToPage, cmd::kReplaceImages})
        m_commands.Add(
            id,
            [this, id] {
                // runOnFrame may be unset, and then nothing runs. The enable test needs both a
                // selection and the frame's FrameEnables.
                if (runOnFrame) runOnFrame(id);
            },
            [this, id, selected] { return selected() && FrameEnables(id); }, {});
    m_commands.Add(cmd::kListBrowseImages, [this] {
        // The list's own id is forwarded to the frame as kBrowseImages.
        if (runOnFrame) runOnFrame(cmd::kBrowseImages);
    });
    m_commands.Add(cmd::kListEmail, [this] { SendByMail(); });
    // The sort orders, checked as the list is sorted.
    m_commands.Add(
        cmd::kSortByName, [&list] { list.SortBy(CThumbListCore::kSortName); }, items,
        [&list] {
            // Name shows checked only when the last request was by name without the type flag.
            // Type additionally needs the list to be sorted, as do size and time.
            const CThumbListCore& core = list.Core();
            return !core.m_bSortByType && core.m_nSortRequest == CThumbListCore::kSortName;
        });
    m_commands.Add(
        cmd::kSortByType, [&list] { list.SortBy(CThumbListCore::kSortName, true); }, items,
        [&list] {
            const CThumbListCore& core = list.Core();
            return core.m_bSortByType && core.m_bSorted && core.m_nSortRequest == CThumbListCore::kSortName;
        });
    m_commands.Add(
        cmd::kSortBySize, [&list] { list.SortBy(CThumbListCore::kSortSize); }, items,
        [&list] {
            const CThumbListCore& core = list.Core();
            return core.m_nSortRequest == CThumbListCore::kSortSize && core.m_bSorted;
        });
    m_commands.Add(
        cmd::kSortByTime, [&list] { list.SortBy(CThumbListCore::kSortTime); }, items,
        [&list] {
            const CThumbListCore& core = list.Core();
            return core.m_nSortRequest == CThumbListCore::kSortTime && core.m_bSorted;
        });
    // The edits of the selected thumbnails.
    for (const Turn& t : kTurns)
        m_commands.Add(t.id, [&list, value = t.value] { list.RotateSelected(value); }, selected, {});
    // The horizontal flip only mirrors; the vertical flip only turns upside down.
    m_commands.Add(cmd::kViewFlipHorizontal, [&list] { list.FlipSelected(false, true); }, selected, {});
    m_commands.Add(cmd::kViewFlipVertical, [&list] { list.FlipSelected(true, false); }, selected, {});
    m_commands.Add(cmd::kListRotateDialog,
                   [&list] {
                       if (const auto choice = ImageEditorServices().RunRotateDialog(DIALOG_SOURCE_THUMBNAIL))
                           list.RotateSelected(choice->angle, choice->background);
                       // Focus goes back to the list whether the dialog was accepted or cancelled.
                       list.setFocus(Qt::OtherFocusReason);
                   },
                   selected, {});
    m_commands.Add(cmd::kListFlipDialog,
                   [&list] {
                       if (const auto choice = ImageEditorServices().RunFlipDialog(DIALOG_SOURCE_THUMBNAIL))
                           list.FlipSelected(choice->flip, choice->mirror);
                       list.setFocus(Qt::OtherFocusReason);
                   },
                   selected, {});
    m_commands.Add(cmd::kEditImage, [&list] { list.EditSelected(); }, oneSelected, {});
    // Clear Action: the first selected thumbnail is loaded and has edits.
    m_commands.Add(
        cmd::kListClearAction, [this] { ClearActions(); },
        [&list] {
            const QList<int> rows = list.GetSelectedRows();
            const CThumbListItem* first = rows.isEmpty() ? nullptr : list.Model()->ItemAt(rows.front());
            // Only the first selected item decides: it must be loaded and have at least one
            // recorded edit.
            return first && first->IsLoaded() && !first->GetThumbObj()->m_editOps.empty();
        },
        {});
    m_commands.Add(cmd::kListSelectAll,
                   [&list] {
                       list.selectAll();
                       list.viewport()->update();
                   },
                   items, {});
    m_commands.Add(cmd::kDeleteImage, [&list] { list.DeleteSelected(); }, selected, {});
    m_commands.Add(cmd::kListMoveToTrash, [this] { MoveSelectedToTrash(); }, selected, {});
    m_commands.Add(cmd::kListRename, [&list] { list.EditSelectedLabel(); }, oneSelected, {});
    m_commands.Add(cmd::kRefresh, [&list] { list.RefreshKey(0); }, items, {});
}

// An id the table does not know gives a default State.
CThumbListCommands::State CThumbListCommands::GetState(int id) const { return m_commands.State(id).value_or(State{}); }

bool CThumbListCommands::Run(int id) { return m_commands.Run(id); }

std::unique_ptr<QMenu> CThumbListCommands::MakeContextMenu(QWidget* parent) {
    // No menu on an empty list, nor while the first selected item is still loading; with nothing
    // selected the menu is still built.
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
        // The Add text is marked with QT_TRANSLATE_NOOP and translated here in the CMainFrame
        // context.
        const QString text = id == cmd::kAddToPage ? QCoreApplication::translate("CMainFrame", kAddToPageInList)
                                                   : CommandText(id);
        // The text is split at the first tab. The label comes before it, and the trimmed hint
        // after it is rejoined with one tab only when non-empty. For example, "Add Image(s) to
        // Page\tDbl+Click" keeps both parts, while a text without a tab keeps just its label.
        QString label = text.section(QLatin1Char('\t'), 0, 0);
        const QString keys = text.section(QLatin1Char('\t'), 1).trimmed();
        if (!keys.isEmpty()) label += QLatin1Char('\t') + keys;
        QAction* a = menu->addAction(label);
        a->setData(id);
        a->setObjectName(QStringLiteral("list%1").arg(id));
        // State is read once, here; the actions do not change if the list changes while the menu
        // is open.
        const State s = GetState(id);
        a->setEnabled(s.enabled);
        // Only commands with a checked state become checkable, so the sort entries show a mark and
        // the rest do not.
        a->setCheckable(s.checked.has_value());
        if (s.checked) a->setChecked(*s.checked);
        connect(a, &QAction::triggered, this, [this, id] { Run(id); });
    }
    return menu;
}

void CThumbListCommands::ClearActions() {
    // Each selected item loses its edit records, its loaded flag and its thumbnail. At the first
    // missing or unloaded item the loop returns without the refresh below.
    for (int row : m_list.GetSelectedRows()) {
        CThumbListItem* item = m_list.Model()->ItemAt(row);
        if (!item || !item->IsLoaded()) return;
        CThumbObj* obj = item->GetThumbObj();
        obj->m_editOps.clear();
        obj->m_bLoaded = false;
        obj->SetHasThumbnail(false);
    }
    // The refresh goes through the list, so the focused item is scrolled back into view.
    m_list.RefreshKey(17);
}

void CThumbListCommands::MoveSelectedToTrash() {
    const QList<int> rows = m_list.GetSelectedRows();
    QStringList failed;
    // Items are handled from the last row back, so earlier indices stay valid as items go.
    // Failures are prepended, so the message lists them in row order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const CThumbListItem* item = m_list.Model()->ItemAt(*it);
        if (!item) continue;
        const QString path = item->GetFullPath();
        QString why;
        // Only a file that reached the trash has its item removed; the item of a failed one stays
        // in the list.
        if (fileio::MoveToTrash(path, nullptr, &why))
            m_list.Core().DeleteItem(*it);
        else
            failed.prepend(tr("%1: %2").arg(fileio::ShownName(path), why));
    }
    // Translated in CThumbList's context, so it is the same string DeleteSelected shows.
    m_list.SetStatusText(
        QCoreApplication::translate("quillane::CThumbList", "Total %1 Images").arg(m_list.Core().GetItemCount()));
    m_list.viewport()->update();
    if (!failed.isEmpty())
        AfxMessageBox(tr("Could not move these pictures to the trash:\r\n%1").arg(failed.join(QStringLiteral("\r\n"))),
                      MB_OK | MB_ICONSTOP);
}

void CThumbListCommands::SendByMail() {
    const QList<int> rows = m_list.GetSelectedRows();
    // Nothing selected: no mail and no mailDone signal.
    if (rows.isEmpty()) return;
    std::vector<CPictureMail::Picture> pictures;
    for (int row : rows) {
        const CThumbListItem* item = m_list.Model()->ItemAt(row);
        if (!item) continue;
        CPictureMail::Picture p;
        p.path = item->GetFullPath();
        p.fileName = item->GetFileName();
        // A negative size from FileSize is stored as 0.
        p.size = std::max<int64_t>(fileio::FileSize(p.path), 0);
        // A picture with recorded edits would go as the file, without them.
        p.attachable = item->IsLoaded() && item->GetThumbObj()->m_editOps.empty();
        pictures.push_back(std::move(p));
    }
    QStringList skipped;
    const MailMessage message = CPictureMail::Compose(pictures, &skipped);
    if (!skipped.isEmpty()) {
        QStringList shown;
        for (const QString& name : skipped) shown << fileio::ShownName(name);
        const QString names = shown.join(QStringLiteral("\r\n"));
        // When every picture was skipped, the mail is abandoned after the warning, with no
        // mailDone. Otherwise the note is informational and sending goes on with the rest.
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
    QStringList unsafe;
    for (const QString& path : CMailSender::UnsafeAttachments(message)) unsafe << fileio::ShownName(path);
    // Any unsafe path stops the whole mail and reports mailDone(false).
    if (!unsafe.isEmpty()) {
        AfxMessageBox(tr("These pictures cannot be handed to the mail program: their names or folders contain a "
                         "comma, a quote, a backslash or a line break, which it would misread. Rename them and try "
                         "again.\r\n%1")
                          .arg(unsafe.join(QStringLiteral("\r\n"))),
                      MB_OK | MB_ICONEXCLAMATION);
        emit mailDone(false);
        return;
    }
    // The outcome comes back through the callback, which shows any failure and then always emits
    // mailDone.
    CMailSender::Send(message, this, [this](const CMailSender::Outcome& outcome) {
        if (outcome.result == CMailSender::kNoMailer) {
            AfxMessageBox(tr("Unable to load mail system support."), MB_OK | MB_ICONEXCLAMATION);
        } else if (outcome.result == CMailSender::kFailed) {
            // The mail program's own words when it gave any, else how it ended.
            QString reason = outcome.said;
            // A negative exitStatus gets the stopped-unexpectedly text, any other the number; for
            // example, 2 gives "The mail program ended with exit status 2."
            if (reason.isEmpty())
                reason = outcome.exitStatus < 0
                             ? tr("The mail program stopped unexpectedly.")
                             : tr("The mail program ended with exit status %1.").arg(outcome.exitStatus);
            AfxMessageBox(tr("Send Mail failed to send message.") + QStringLiteral("\r\n") + reason,
                          MB_OK | MB_ICONEXCLAMATION);
        }
        // True only when the message was handed over; kNoMailer and kFailed give false.
        emit mailDone(outcome.result == CMailSender::kHandedOver);
    });
}

}  // namespace quillane
