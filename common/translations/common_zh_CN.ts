<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CBrowseLink</name>
    <message>
        <source>Browse Images</source>
        <translation>浏览图片</translation>
    </message>
    <message>
        <source>Click here to browse Images.</source>
        <translation>单击此处浏览图片。</translation>
    </message>
</context>
<context>
    <name>CColorButton</name>
    <message>
        <source>More Colors...</source>
        <translation>其他颜色...</translation>
    </message>
</context>
<context>
    <name>CDocSummaryInfo</name>
    <message>
        <source>This file system keeps only about %1 KB of document properties with a file. Shorten the comments or other texts in Document Properties, or save the layout on another drive.</source>
        <translation>此文件系统只能随文件保存约 %1 KB 的文档属性。请缩短“文档属性”中的备注或其他文字，或将版面保存到其他驱动器。</translation>
    </message>
</context>
<context>
    <name>CFileDlg</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Look &amp;in:</source>
        <translation>查找范围(&amp;I):</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>查找范围</translation>
    </message>
    <message>
        <source>Up One Level (Backspace)</source>
        <translation>向上一级 (Backspace)</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>向上一级</translation>
    </message>
    <message>
        <source>Home Folder</source>
        <translation>主文件夹</translation>
    </message>
    <message>
        <source>Folders and files</source>
        <translation>文件夹和文件</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>文件名(&amp;N):</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Files of &amp;type:</source>
        <translation>文件类型(&amp;T):</translation>
    </message>
    <message>
        <source>Files of type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1
File not found.
Check the file name and try again.</source>
        <translation>%1
找不到文件。
请检查文件名，然后重试。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Save &amp;in:</source>
        <translation>保存在(&amp;I):</translation>
    </message>
    <message>
        <source>Save in</source>
        <translation>保存在</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>文件夹(&amp;F):</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>选择(&amp;C)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Folder name:</source>
        <translation>文件夹名:</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a folder&apos;s name.</source>
        <translation>“%1”不能用作文件夹名。</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot;: %2</source>
        <translation>无法创建文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>%1
Path not found.
Check the path and try again.</source>
        <translation>%1
找不到路径。
请检查路径，然后重试。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
是否替换？</translation>
    </message>
    <message>
        <source>%1
Folder not found.
Check the folder name and try again.</source>
        <translation>%1
找不到文件夹。
请检查文件夹名，然后重试。</translation>
    </message>
</context>
<context>
    <name>CFontDialog</name>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>褐红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>橄榄色</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>藏青色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>酸橙色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>紫红色</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>水绿色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>字体(&amp;F):</translation>
    </message>
    <message>
        <source>Font st&amp;yle:</source>
        <translation>字形(&amp;Y):</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>大小(&amp;S):</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Stri&amp;keout</source>
        <translation>删除线(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>下划线(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>颜色(&amp;C):</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>自定义...</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>粗偏斜体</translation>
    </message>
    <message>
        <source>There is no font with that name.<byte value="xd"/>
Choose a font from the list of fonts.</source>
        <translation>没有该名称的字体。<byte value="xd"/>
请从字体列表中选择字体。</translation>
    </message>
    <message>
        <source>Size must be a number between %1 and %2.</source>
        <translation>大小必须是介于 %1 和 %2 之间的数字。</translation>
    </message>
</context>
<context>
    <name>CHelpPages</name>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation>无法打开帮助页面 [%1]。</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1]: no web browser was found to show them.</source>
        <translation>无法打开帮助页面 [%1]：找不到用于显示它们的网页浏览器。</translation>
    </message>
</context>
<context>
    <name>CHyperlinkStatic</name>
    <message>
        <source>The operating system is out
of memory or resources.</source>
        <translation>操作系统内存
或资源不足。</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>找不到指定的文件。</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>找不到指定的路径。</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>操作系统拒绝
访问指定的文件。</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>内存不足，无法完成该操作。</translation>
    </message>
    <message>
        <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
        <translation>.EXE 文件无效
(不是 Win32 .EXE 或 .EXE 映像有错误)。</translation>
    </message>
    <message>
        <source>A sharing violation occurred. </source>
        <translation>发生共享冲突。</translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>文件名关联
不完整或无效。</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because the request timed out.</source>
        <translation>请求超时，
无法完成 DDE 事务。</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>DDE 事务失败。</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
        <translation>正在处理其他 DDE 事务，
无法完成
该 DDE 事务。</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>没有与该文件扩展名
关联的应用程序。</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>找不到指定的动态链接库。</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>发生未知错误 (%1)。</translation>
    </message>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation>无法打开超链接:

</translation>
    </message>
</context>
<context>
    <name>CMediaCopy</name>
    <message>
        <source>Copying Progress</source>
        <translation>复制进度</translation>
    </message>
    <message>
        <source>%1 files saved to [%2]!</source>
        <translation>已将 %1 个文件保存到 [%2]！</translation>
    </message>
    <message>
        <source>Searching image file:<byte value="xd"/>
[%1]</source>
        <translation>正在搜索图片文件:<byte value="xd"/>
[%1]</translation>
    </message>
    <message>
        <source>The file exists.</source>
        <translation>文件已存在。</translation>
    </message>
    <message>
        <source>Could not copy [%1]:<byte value="xd"/>
%2</source>
        <translation>无法复制 [%1]:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>File already exists, overwrite?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Copying image file:<byte value="xd"/>
[%1]</source>
        <translation>正在复制图片文件:<byte value="xd"/>
[%1]</translation>
    </message>
    <message>
        <source>1 file saved to [%1]!</source>
        <translation>已保存 1 个文件到 [%1]！</translation>
    </message>
</context>
<context>
    <name>CPathItem</name>
    <message>
        <source>%1 image</source>
        <translation>%1 图像</translation>
    </message>
</context>
<context>
    <name>CProfile</name>
    <message>
        <source>The settings cannot be saved to &quot;%1&quot;: the file or its folder cannot be written. Changed settings apply until the program is closed.</source>
        <translation>无法将设置保存到“%1”：该文件或其所在文件夹无法写入。更改的设置在程序关闭之前有效。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is not a regular file: it is neither read nor written, and settings are not kept.</source>
        <translation>设置文件“%1”不是普通文件：既不读取也不写入，设置不会被保存。</translation>
    </message>
</context>
<context>
    <name>CProgressPopup</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>%v of %m</source>
        <translation>第 %v 个，共 %m 个</translation>
    </message>
</context>
<context>
    <name>CQtMessageBoxes</name>
    <message>
        <source>Yes to &amp;All</source>
        <translation>全部是(&amp;A)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>全部否(&amp;O)</translation>
    </message>
</context>
<context>
    <name>CQtPrintJob</name>
    <message>
        <source>No file was named to print to.</source>
        <translation>未指定要打印到的文件。</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is not installed (any more).</source>
        <translation>打印机“%1”未安装（或已被删除）。</translation>
    </message>
    <message>
        <source>The print system refused the job for &quot;%1&quot;.</source>
        <translation>打印系统拒绝了打印机“%1”的作业。</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is stopped or refuses jobs: start it in the printer settings of your desktop.</source>
        <translation>打印机“%1”已停止或拒绝作业：请在桌面的打印机设置中启动它。</translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation>无法生成 PDF</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>无法写入文件 %1：%2</translation>
    </message>
</context>
<context>
    <name>CQtPrinterService</name>
    <message>
        <source>Print to File (PDF)</source>
        <translation>打印到文件 (PDF)</translation>
    </message>
</context>
<context>
    <name>CQualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>Image quality</source>
        <translation>图像质量</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最佳</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>X Resolution:</source>
        <translation>X 分辨率:</translation>
    </message>
    <message>
        <source>Y Resolution:</source>
        <translation>Y 分辨率:</translation>
    </message>
</context>
<context>
    <name>CReadFile</name>
    <message>
        <source>It is being saved; try again when the save has finished</source>
        <translation>它正在被保存；请在保存完成后再试</translation>
    </message>
</context>
<context>
    <name>CSafeFile</name>
    <message>
        <source>Saving this file in place needs %1 of free space, for a copy of its old content while it is rewritten; %2 is free.</source>
        <translation>原位保存此文件需要 %1 的可用空间，用于在改写期间保留其旧内容的副本；当前可用 %2。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be written by this user, nor can the folder &quot;%2&quot; that keeps such saves.</source>
        <translation>此用户无法写入文件夹“%1”，也无法写入保存此类保存内容的文件夹“%2”。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be written by this user.</source>
        <translation>此用户无法写入文件夹“%1”。</translation>
    </message>
    <message>
        <source>The file&apos;s owner could not be let read the copy of its old content that a save in place keeps: %1</source>
        <translation>无法让文件所有者读取原位保存时保留的旧内容副本：%1</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged: its old content is kept in &quot;%2&quot;. Put that copy in its place.</source>
        <translation>文件“%1”已损坏：其旧内容保留在“%2”中。请用该副本替换它。</translation>
    </message>
    <message>
        <source>Another program wrote into the file while it was being saved: it does not hold what was saved. Its old content is kept in &quot;%1&quot;.</source>
        <translation>保存期间另一个程序写入了此文件：文件中不是所保存的内容。其旧内容保留在“%1”中。</translation>
    </message>
    <message>
        <source>Saving this file in place needs room for a copy of its old content while it is rewritten, and your disk quota is full. Delete some of your files, or ask the administrator for a larger quota.</source>
        <translation>就地保存此文件时，需要在重写期间为其旧内容保留一份副本，但您的磁盘配额已满。请删除您的一些文件，或请管理员提高配额。</translation>
    </message>
    <message>
        <source>the user with the number %1</source>
        <translation>编号为 %1 的用户</translation>
    </message>
    <message>
        <source>It belongs to another user, who does not let this user both read and write it</source>
        <translation>它属于另一个用户，该用户不允许此用户既读取又写入它</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>The file was replaced while it was being saved, and what is under its name now cannot be saved in its place: %1</source>
        <translation>保存期间此文件被替换，且该名称下现在的文件无法在原位保存：%1</translation>
    </message>
    <message>
        <source>The file was replaced again and again while it was being saved, so this save did not go into it. Try again.</source>
        <translation>保存期间此文件被一再替换，因此这次保存未写入其中。请重试。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot;, which keeps such saves, is a symbolic link: nothing is kept through it.</source>
        <translation>用于保留此类保存的文件夹“%1”是一个符号链接：不会通过它保留任何内容。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot;, which keeps such saves, belongs to another user.</source>
        <translation>用于保留此类保存的文件夹“%1”属于另一个用户。</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>它是一个符号链接</translation>
    </message>
    <message>
        <source>It is another user&apos;s file</source>
        <translation>它是另一个用户的文件</translation>
    </message>
    <message>
        <source>The file changed while it was opened</source>
        <translation>打开期间此文件发生了变化</translation>
    </message>
    <message>
        <source>The file is not open</source>
        <translation>文件未打开</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>two sentences one after the other</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: A note on this file says that a save of it by %2 was cut off; the old content may be kept in &quot;%3&quot;.</source>
        <translation>“%1”：此文件上的一条记录说明，%2对它的一次保存被中断；旧内容可能保留在“%3”中。</translation>
    </message>
    <message>
        <source>It also says that a save of it by %1 was cut off; the old content may be kept in &quot;%2&quot;.</source>
        <translation>记录还说明，%1对它的一次保存被中断；旧内容可能保留在“%2”中。</translation>
    </message>
    <message>
        <source>You can read that file.</source>
        <translation>您可以读取该文件。</translation>
    </message>
    <message>
        <source>You cannot read that file.</source>
        <translation>您无法读取该文件。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: A note on this file says that a save of it was cut off; the old content may be kept in &quot;%2&quot;, which %3 holds.</source>
        <translation>“%1”：此文件上的一条记录说明，对它的一次保存被中断；旧内容可能保留在%3持有的“%2”中。</translation>
    </message>
    <message>
        <source>It also says that a save of it was cut off; the old content may be kept in &quot;%1&quot;, which %2 holds.</source>
        <translation>记录还说明，对它的一次保存被中断；旧内容可能保留在%2持有的“%1”中。</translation>
    </message>
    <message>
        <source>You cannot open the folder that holds it.</source>
        <translation>您无法打开包含它的文件夹。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: A note on this file says that a save of it was cut off and names &quot;%2&quot;, which is not a copy kept of this file.</source>
        <translation>“%1”：此文件上的一条记录说明，对它的一次保存被中断，并提到“%2”，但那不是为此文件保留的副本。</translation>
    </message>
    <message>
        <source>It also names &quot;%1&quot;, which is not a copy kept of this file.</source>
        <translation>记录还提到“%1”，那也不是为此文件保留的副本。</translation>
    </message>
    <message>
        <source>Of these, &quot;%1&quot; is the oldest: it holds the content from before the first save that was cut off.</source>
        <translation>其中“%1”最早：它保存着第一次被中断的保存之前的内容。</translation>
    </message>
    <message>
        <source>To put the old content back, copy the kept file over this one by hand; to keep this file as it is, delete the kept file.</source>
        <translation>要恢复旧内容，请手动用保留的文件覆盖此文件；要保留此文件现状，请删除保留的文件。</translation>
    </message>
    <message>
        <source>The file was not changed: the note on it that names the copies kept by saves that were cut off is full, and none of the copies it names is known to be gone, so this save could not name a copy of its own. What the note names is told when the file is opened.</source>
        <translation>文件未被更改：此文件上列出被中断的保存所保留副本的记录已满，且无法确认其中列出的任何副本已不存在，因此这次保存无法记下自己的副本。打开此文件时会告知记录中列出的内容。</translation>
    </message>
    <message>
        <source>This file can only be saved in place (it belongs to another user, or it has more than one name), and its file system cannot keep the note that names the copy of its old content while it is rewritten, so a save cut off there could not be told. The file was not changed; save the document under another name.</source>
        <translation>此文件只能原位保存（它属于另一个用户，或有多个名称），而它所在的文件系统无法保存在改写期间记录其旧内容副本的记录，因此在那里被中断的保存将无法告知。文件未被更改；请将文档以其他名称保存。</translation>
    </message>
    <message>
        <source>The file was not changed: the note that names the copy of its old content while it is rewritten could not be written (%1).</source>
        <translation>文件未被更改：无法写入在改写期间记录其旧内容副本的记录（%1）。</translation>
    </message>
    <message>
        <source>Another program holds a lock on the file, so it cannot be saved in place now. Try again when that program has let the file go.</source>
        <translation>另一个程序锁定了此文件，因此现在无法原位保存。请在该程序释放此文件后重试。</translation>
    </message>
    <message>
        <source>It has another owner than the file had</source>
        <translation>它的所有者与原文件的所有者不同</translation>
    </message>
    <message>
        <source>To put the old content back, ask %1 to copy the kept file over this one; to keep this file as it is, ask %1 to delete the kept file.</source>
        <translation>要恢复旧内容，请让%1用保留的文件覆盖此文件；要保留此文件现状，请让%1删除保留的文件。</translation>
    </message>
</context>
<context>
    <name>CScanSaver</name>
    <message>
        <source>The folder [%1] can&apos;t be read or created.<byte value="xd"/>
The scanned picture is kept and saved with the next one.</source>
        <translation>无法读取或创建文件夹 [%1]。<byte value="xd"/>
扫描的图片已保留，将与下一张一起保存。</translation>
    </message>
    <message>
        <source>The folder [%1] can&apos;t be read or created.<byte value="xd"/>
The scanned picture is saved in [%2].</source>
        <translation>无法读取或创建文件夹 [%1]。<byte value="xd"/>
扫描的图片已保存在 [%2] 中。</translation>
    </message>
    <message>
        <source>Could&apos;t save image file!</source>
        <translation>无法保存图片文件！</translation>
    </message>
    <message>
        <source>The scanned picture is kept and saved with the next one.</source>
        <translation>扫描的图片已保留，将与下一张一起保存。</translation>
    </message>
    <message>
        <source>[%1]: %2</source>
        <translation>[%1]：%2</translation>
    </message>
</context>
<context>
    <name>CScannerDlg</name>
    <message>
        <source> px</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source> bit</source>
        <translation> 位</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> 毫米</translation>
    </message>
    <message>
        <source> dpi</source>
        <translation> dpi</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source> µs</source>
        <translation> 微秒</translation>
    </message>
    <message>
        <source>Scan from %1</source>
        <translation>从 %1 扫描</translation>
    </message>
    <message>
        <source>The scanner offers no settings.</source>
        <translation>该扫描仪没有可设置的选项。</translation>
    </message>
    <message>
        <source>Show advanced options</source>
        <translation>显示高级选项</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>The scanner&apos;s settings cannot be read:
%1</source>
        <translation>无法读取扫描仪的设置：
%1</translation>
    </message>
    <message>
        <source>The scanner did not take the setting [%1].</source>
        <translation>扫描仪未接受设置 [%1]。</translation>
    </message>
</context>
<context>
    <name>CSourceChooserDlg</name>
    <message>
        <source>Select Source</source>
        <translation>选择来源</translation>
    </message>
    <message>
        <source>Sources:</source>
        <translation>来源:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
</context>
<context>
    <name>CThumbListCore</name>
    <message>
        <source>Total %1 Images</source>
        <translation>共 %1 张图片</translation>
    </message>
    <message>
        <source>Loading [%1/%2] Images...</source>
        <translation>正在加载 [%1/%2] 张图片...</translation>
    </message>
    <message>
        <source>Total:[%1] Selected:[%2]</source>
        <translation>总数:[%1] 已选:[%2]</translation>
    </message>
    <message>
        <source>The thumbnail cache &quot;%1&quot; is not a file of yours (%2): it is neither read nor written.</source>
        <translation>缩略图缓存“%1”不是您自己的文件（%2）：既不读取也不写入。</translation>
    </message>
</context>
<context>
    <name>CThumbLoader</name>
    <message>
        <source>The thumbnail cache &quot;%1&quot; cannot be written: %2</source>
        <translation>无法写入缩略图缓存“%1”：%2</translation>
    </message>
</context>
<context>
    <name>CTwainAcquirer</name>
    <message>
        <source>No scanner was found.<byte value="xd"/>
Make sure your scanner is connected to your computer and turned on.</source>
        <translation>未找到扫描仪。<byte value="xd"/>
请确认扫描仪已连接到计算机并已打开电源。</translation>
    </message>
    <message>
        <source>The scanner [%1] could not be opened:<byte value="xd"/>
%2</source>
        <translation>无法打开扫描仪 [%1]：<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Scanning Progress</source>
        <translation>扫描进度</translation>
    </message>
    <message>
        <source>Scanning page %1:<byte value="xd"/>
[%2]</source>
        <translation>正在扫描第 %1 页：<byte value="xd"/>
[%2]</translation>
    </message>
    <message>
        <source>The scanner sent a picture of a kind that cannot be read.</source>
        <translation>扫描仪发送的图片类型无法读取。</translation>
    </message>
    <message>
        <source>The scanned page is too large.</source>
        <translation>扫描的页面太大。</translation>
    </message>
    <message>
        <source>The scanner [%1] could not scan:<byte value="xd"/>
%2</source>
        <translation>扫描仪 [%1] 无法扫描：<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>The scanner [%1] stopped after one page:<byte value="xd"/>
%2</source>
        <translation>扫描仪 [%1] 扫描一页后停止：<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>The scanner [%1] stopped after %2 pages:<byte value="xd"/>
%3</source>
        <translation>扫描仪 [%1] 扫描 %2 页后停止：<byte value="xd"/>
%3</translation>
    </message>
    <message>
        <source><byte value="xd"/>
The pages scanned before are kept.</source>
        <translation><byte value="xd"/>
之前扫描的页面已保留。</translation>
    </message>
</context>
<context>
    <name>CWizAcquireDlg</name>
    <message>
        <source>Acquire Images</source>
        <translation>获取图片</translation>
    </message>
    <message>
        <source>Make sure your Digital Camera or Scanner is connected to your computer and turned on.</source>
        <translation>请确认数码相机或扫描仪已连接到计算机并已打开电源。</translation>
    </message>
    <message>
        <source>Acquire from Digital Camera</source>
        <translation>从数码相机获取</translation>
    </message>
    <message>
        <source>Acquire from Scanner/Twain</source>
        <translation>从扫描仪/TWAIN 获取</translation>
    </message>
</context>
<context>
    <name>CWizCameraDlg</name>
    <message>
        <source>Acquire Images</source>
        <translation>获取图片</translation>
    </message>
    <message>
        <source>Select where to get photos from</source>
        <translation>选择照片来源</translation>
    </message>
    <message>
        <source>Acquire Direct from Camera(via TWAIN)</source>
        <translation>直接从相机获取(通过 TWAIN)</translation>
    </message>
    <message>
        <source>Acquire Photos from Removable Media(Memory Card)</source>
        <translation>从移动存储设备(存储卡)获取照片</translation>
    </message>
    <message>
        <source>Acquire Photos from Removable Media(Memory Card) for digital camera.</source>
        <translation>从数码相机的移动存储设备(存储卡)获取照片。</translation>
    </message>
    <message>
        <source>Select Media:</source>
        <translation>选择介质:</translation>
    </message>
    <message>
        <source>Save Option</source>
        <translation>保存选项</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>JPEG(.JPG)</source>
        <translation>JPEG(.JPG)</translation>
    </message>
    <message>
        <source>Windows Bitmap(.BMP)</source>
        <translation>Windows 位图(.BMP)</translation>
    </message>
    <message>
        <source>TIFF(Tagged Image File Format)</source>
        <translation>TIFF(标签图像文件格式)</translation>
    </message>
    <message>
        <source>Portable Network Graphics(.PNG)</source>
        <translation>便携式网络图形(.PNG)</translation>
    </message>
    <message>
        <source>Save To Folder:</source>
        <translation>保存到文件夹:</translation>
    </message>
    <message>
        <source>Saved File Prefix:</source>
        <translation>保存文件名前缀:</translation>
    </message>
    <message>
        <source>Save Format:</source>
        <translation>保存格式:</translation>
    </message>
    <message>
        <source>TWAIN Source</source>
        <translation>TWAIN 来源</translation>
    </message>
    <message>
        <source>Use Default TWAIN Source</source>
        <translation>使用默认 TWAIN 来源</translation>
    </message>
    <message>
        <source>Prompt for TWAIN Source</source>
        <translation>提示选择 TWAIN 来源</translation>
    </message>
    <message>
        <source>Select folder for images.</source>
        <translation>选择图片文件夹</translation>
    </message>
    <message>
        <source>Drive not ready!</source>
        <translation>驱动器未就绪!</translation>
    </message>
    <message>
        <source>Please select media type!</source>
        <translation>请选择介质类型!</translation>
    </message>
    <message>
        <source>Saved path can not be empty!</source>
        <translation>保存路径不能为空!</translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>示例:</translation>
    </message>
</context>
<context>
    <name>CXPButton</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CxImage</name>
    <message>
        <source>The file is not a picture in a format this program reads.</source>
        <translation>该文件不是本程序能读取的图片格式。</translation>
    </message>
    <message>
        <source>The picture is too large: it would take more than %1 MB of memory.</source>
        <translation>图片太大：需要超过 %1 MB 的内存。</translation>
    </message>
    <message>
        <source>There is not enough memory for the picture.</source>
        <translation>内存不足，无法容纳该图片。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file cannot be read: %1.</source>
        <translation>无法读取该文件：%1。</translation>
    </message>
    <message>
        <source>The file is too large to be read.</source>
        <translation>该文件太大，无法读取。</translation>
    </message>
    <message>
        <source>The picture is too large: it would take more than %1 MB of memory. It is interlaced, and an interlaced picture must be read whole.</source>
        <translation>图片太大：需要超过 %1 MB 内存。它是隔行扫描图片，必须整体读取。</translation>
    </message>
    <message>
        <source>The file is cut off: the rest of the picture is missing.</source>
        <translation>文件不完整：图片的其余部分缺失。</translation>
    </message>
    <message>
        <source>The file is damaged: the rest of the picture could not be read.</source>
        <translation>文件已损坏：图片的其余部分无法读取。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>该文件是空的。</translation>
    </message>
    <message>
        <source>The file is damaged: part of the picture is missing.</source>
        <translation>文件已损坏：图片的一部分缺失。</translation>
    </message>
    <message>
        <source>it is a folder, a device or a pipe, not a file</source>
        <translation>它是文件夹、设备或管道，而不是文件</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>you may not read it</source>
        <translation>您无权读取它</translation>
    </message>
    <message>
        <source>the disk could not read it</source>
        <translation>磁盘无法读取它</translation>
    </message>
    <message>
        <source>its name leads through too many links</source>
        <translation>其名称经过的链接太多</translation>
    </message>
    <message>
        <source>its name is too long</source>
        <translation>其名称太长</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>打开的文件太多</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>the disk it is on is not there</source>
        <translation>它所在的磁盘不存在</translation>
    </message>
    <message>
        <source>The picture is too large: this program reads pictures of at most %1 x %2 pixels.</source>
        <translation>图片太大：本程序最多读取 %1 x %2 像素的图片。</translation>
    </message>
    <message>
        <source>The file is damaged: its picture cannot be read.</source>
        <translation>文件已损坏：无法读取其中的图片。</translation>
    </message>
    <message>
        <source>The work was stopped.</source>
        <translation>工作已停止。</translation>
    </message>
    <message>
        <source>This program cannot do that with pictures of this format.</source>
        <translation>本程序无法对这种格式的图片执行此操作。</translation>
    </message>
    <message>
        <source>The picture cannot be written in this format.</source>
        <translation>无法以这种格式写入该图片。</translation>
    </message>
    <message>
        <source>The file is damaged: its checksum does not match, so the picture may show errors.</source>
        <translation>文件已损坏：其校验和不符，图片可能有错误之处。</translation>
    </message>
    <message>
        <source>it is being saved; try again when the save has finished</source>
        <translation>它正在被保存；请在保存完成后再试</translation>
    </message>
</context>
<context>
    <name>FollowLinks</name>
    <message>
        <source>The symbolic link is in a shared folder and belongs to another user, so the system does not follow it</source>
        <translation>该符号链接位于共享文件夹中且属于另一个用户，因此系统不跟随它</translation>
    </message>
    <message>
        <source>%1 is a symbolic link: the link itself is replaced, and the file it leads to stays as it is.</source>
        <translation>%1 是一个符号链接：被替换的是链接本身，它指向的文件保持不变。</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist yet.
Do you want to create %2?</source>
        <translation>%1 是指向 %2 的链接，该文件尚不存在。
是否要创建 %2？</translation>
    </message>
    <message>
        <source>%1 is a link to %2.
Do you want to replace %2?</source>
        <translation>%1 是指向 %2 的链接。
是否要替换 %2？</translation>
    </message>
</context>
<context>
    <name>MoveToTrash</name>
    <message>
        <source>The trash folder &quot;%1&quot; cannot be made: %2</source>
        <translation>无法创建回收站文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>The trash folder &quot;%1&quot; is a symbolic link</source>
        <translation>回收站文件夹“%1”是一个符号链接</translation>
    </message>
    <message>
        <source>The trash folder &quot;%1&quot; is not a folder</source>
        <translation>回收站文件夹“%1”不是文件夹</translation>
    </message>
    <message>
        <source>The trash folder &quot;%1&quot; belongs to another user</source>
        <translation>回收站文件夹“%1”属于另一个用户</translation>
    </message>
    <message>
        <source>The file is on another file system than the trash</source>
        <translation>该文件与回收站不在同一个文件系统上</translation>
    </message>
    <message>
        <source>The trash could not be found</source>
        <translation>找不到回收站</translation>
    </message>
    <message>
        <source>The trash folder &quot;%1&quot; cannot be opened: %2</source>
        <translation>无法打开回收站文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>The trash folder &quot;%1&quot; is open to other users</source>
        <translation>回收站文件夹“%1”对其他用户开放</translation>
    </message>
</context>
</TS>
