<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CDocPrinter</name>
    <message>
        <source>Couldn&apos;t properly start the print job.</source>
        <translation>无法正常开始打印作业。</translation>
    </message>
    <message>
        <source>The print job couldn&apos;t be finished.</source>
        <translation>无法完成打印作业。</translation>
    </message>
    <message>
        <source>Print Progress</source>
        <translation>打印进度</translation>
    </message>
    <message>
        <source>Printing Page No. %d of %d total pages...<byte value="xd"/>
Printing Page No. %d of %d selected pages... 					<byte value="xd"/>
Printing FileName:[</source>
        <translation>正在打印第 %d 页，共 %d 页...<byte value="xd"/>
正在打印所选页面中的第 %d 页，共 %d 页... 					<byte value="xd"/>
正在打印文件:[</translation>
    </message>
    <message>
        <source>Nothing was printed: the range from page %1 to page %2 holds no page.</source>
        <translation>未打印任何内容：从第 %1 页到第 %2 页的范围内没有页面。</translation>
    </message>
    <message>
        <source>The files of these pictures could not be read, so they were printed from the small copies kept in the layout:</source>
        <translation>无法读取以下图片的文件，已改用版面中保存的小副本打印：</translation>
    </message>
    <message>
        <source>Print uses &quot;%1&quot; instead.</source>
        <translation>打印将改用“%1”。</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>正在处理...</translation>
    </message>
</context>
<context>
    <name>CDocSummaryInfo</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>关键词</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>The text of &quot;%1&quot; is longer than the 64 KiB that one file attribute holds.</source>
        <translation>“%1”的文字超过了一个文件属性所能容纳的 64 KiB。</translation>
    </message>
</context>
<context>
    <name>CDocument</name>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;: %2</source>
        <translation>无法打开文件“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;: the file is too large.</source>
        <translation>无法打开文件“%1”：文件太大。</translation>
    </message>
    <message>
        <source>Cannot read the file &quot;%1&quot;: %2</source>
        <translation>无法读取文件“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot save the file &quot;%1&quot;: %2</source>
        <translation>无法保存文件“%1”：%2</translation>
    </message>
    <message>
        <source>The layout would be larger than %1 MB, more than Quillane can open again. The file on the disk was not changed; remove some pictures or split the layout.</source>
        <translation>版面将大于 %1 MB，超出 Quillane 能再次打开的大小。磁盘上的文件未被更改；请删除一些图片或拆分版面。</translation>
    </message>
</context>
<context>
    <name>CEffectDlg</name>
    <message>
        <source>Colorize</source>
        <translation>着色</translation>
    </message>
    <message>
        <source>Hue/Saturation</source>
        <translation>色相/饱和度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Color Levels</source>
        <translation>色阶</translation>
    </message>
    <message>
        <source>Brightness/Contrast/Gamma</source>
        <translation>亮度/对比度/伽马</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Red/Green/Blue</source>
        <translation>红/绿/蓝</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Add Noise</source>
        <translation>添加杂色</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>杂色</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>中间值</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Soften</source>
        <translation>柔化</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边缘</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>浮雕</translation>
    </message>
</context>
<context>
    <name>CImageEditorDlg</name>
    <message>
        <source>&amp;Export</source>
        <translation>导出(&amp;E)</translation>
    </message>
    <message>
        <source>Export the edited image</source>
        <translation>导出编辑后的图片</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>Aplly Image Change</source>
        <translation>应用图片更改</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>取消(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>撤销 (Ctrl+Z)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Redo (Ctrl+Y)</source>
        <translation>重做 (Ctrl+Y)</translation>
    </message>
    <message>
        <source>Scro&amp;ll</source>
        <translation>滚动(&amp;L)</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <source>&amp;Scroll</source>
        <translation>滚动(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Crop...</source>
        <translation>裁剪(&amp;C)...</translation>
    </message>
    <message>
        <source>Crop Image</source>
        <translation>裁剪图片</translation>
    </message>
    <message>
        <source>&amp;Crop</source>
        <translation>裁剪(&amp;C)</translation>
    </message>
    <message>
        <source>Fix Red Eye</source>
        <translation>消除红眼</translation>
    </message>
    <message>
        <source>Red &amp;eye</source>
        <translation>红眼(&amp;E)</translation>
    </message>
    <message>
        <source>R&amp;otate</source>
        <translation>旋转(&amp;O)</translation>
    </message>
    <message>
        <source>Ro&amp;tate</source>
        <translation>旋转(&amp;T)</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>&amp;Flip</source>
        <translation>翻转(&amp;F)</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>&amp;Set Transparency</source>
        <translation>设置透明色(&amp;S)</translation>
    </message>
    <message>
        <source>Pick the transparent colour</source>
        <translation>选取透明色</translation>
    </message>
    <message>
        <source>Re&amp;move Transparency</source>
        <translation>移除透明色(&amp;M)</translation>
    </message>
    <message>
        <source>Remove the transparent colour</source>
        <translation>移除透明色</translation>
    </message>
    <message>
        <source>Opacity...</source>
        <translation>不透明度...</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove the alpha channel</source>
        <translation>移除 Alpha 通道</translation>
    </message>
    <message>
        <source>Strip</source>
        <translation>拼合</translation>
    </message>
    <message>
        <source>Blend the alpha channel into the picture</source>
        <translation>将 Alpha 通道混合到图片中</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反转</translation>
    </message>
    <message>
        <source>Invert the alpha channel</source>
        <translation>反转 Alpha 通道</translation>
    </message>
    <message>
        <source>Create from lightness</source>
        <translation>从亮度创建</translation>
    </message>
    <message>
        <source>Alpha channel from the lightness</source>
        <translation>根据亮度生成 Alpha 通道</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom In (+)</source>
        <translation>放大 (+)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <source>Zoom Out (-)</source>
        <translation>缩小 (-)</translation>
    </message>
    <message>
        <source>Fit &amp;Window</source>
        <translation>适合窗口(&amp;W)</translation>
    </message>
    <message>
        <source>Fit Window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>实际大小(&amp;A)</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Blue background</source>
        <translation>蓝色背景</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>网格</translation>
    </message>
    <message>
        <source>Grid background</source>
        <translation>网格背景</translation>
    </message>
    <message>
        <source>&amp;Colorize</source>
        <translation>着色(&amp;C)</translation>
    </message>
    <message>
        <source>Colorize</source>
        <translation>着色</translation>
    </message>
    <message>
        <source>Colori&amp;ze</source>
        <translation>着色(&amp;Z)</translation>
    </message>
    <message>
        <source>&amp;Levels</source>
        <translation>色阶(&amp;L)</translation>
    </message>
    <message>
        <source>Color Levels</source>
        <translation>色阶</translation>
    </message>
    <message>
        <source>Color &amp;Balance</source>
        <translation>色彩平衡(&amp;B)</translation>
    </message>
    <message>
        <source>Color Balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>&amp;Balance</source>
        <translation>平衡(&amp;B)</translation>
    </message>
    <message>
        <source>256 &amp;Grays</source>
        <translation>256 级灰度(&amp;G)</translation>
    </message>
    <message>
        <source>256 Grays</source>
        <translation>256 级灰度</translation>
    </message>
    <message>
        <source>2 Colors</source>
        <translation>2 色</translation>
    </message>
    <message>
        <source>16 Colors</source>
        <translation>16 色</translation>
    </message>
    <message>
        <source>256 Colors</source>
        <translation>256 色</translation>
    </message>
    <message>
        <source>24 Bits True Color</source>
        <translation>24 位真彩色</translation>
    </message>
    <message>
        <source>&amp;Noise</source>
        <translation>杂色(&amp;N)</translation>
    </message>
    <message>
        <source>Add Noise</source>
        <translation>添加杂色</translation>
    </message>
    <message>
        <source>&amp;Median</source>
        <translation>中间值(&amp;M)</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>中间值</translation>
    </message>
    <message>
        <source>&amp;Erode</source>
        <translation>腐蚀(&amp;E)</translation>
    </message>
    <message>
        <source>Erode</source>
        <translation>腐蚀</translation>
    </message>
    <message>
        <source>&amp;Dilate</source>
        <translation>膨胀(&amp;D)</translation>
    </message>
    <message>
        <source>Dilate</source>
        <translation>膨胀</translation>
    </message>
    <message>
        <source>&amp;Blur...</source>
        <translation>模糊(&amp;B)...</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>So&amp;ften</source>
        <translation>柔化(&amp;F)</translation>
    </message>
    <message>
        <source>Soften</source>
        <translation>柔化</translation>
    </message>
    <message>
        <source>&amp;Sharpen</source>
        <translation>锐化(&amp;S)</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>Ed&amp;ge...</source>
        <translation>边缘(&amp;G)...</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边缘</translation>
    </message>
    <message>
        <source>Emb&amp;oss</source>
        <translation>浮雕(&amp;O)</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Help Content</source>
        <translation>帮助内容</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <source>Hriz. Center</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <source>Vert. Center</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <source>Both Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>A fixed crop size or ratio</source>
        <translation>固定的裁剪尺寸或比例</translation>
    </message>
    <message>
        <source>The picture file &quot;%1&quot; can no longer be read. The page keeps the picture as the editor showed it, and the layout saves it so.</source>
        <translation>图片文件“%1”已无法读取。页面保留编辑器中显示的图片，版面也按此保存。</translation>
    </message>
</context>
<context>
    <name>CImagePropertiesDlg</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>新建(&amp;N)	Ctrl+N</translation>
    </message>
    <message>
        <source>Create a new layout</source>
        <translation>新建布局</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>打开(&amp;O)...	Ctrl+O</translation>
    </message>
    <message>
        <source>Open an existing layout</source>
        <translation>打开现有布局</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>保存(&amp;S)	Ctrl+S</translation>
    </message>
    <message>
        <source>Save the layout</source>
        <translation>保存布局</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save the layout under a new name</source>
        <translation>以新名称保存布局</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>打开此文档</translation>
    </message>
    <message>
        <source>Open Folder for Image	F10</source>
        <translation>打开图片文件夹	F10</translation>
    </message>
    <message>
        <source>Browse Images</source>
        <translation>浏览图片</translation>
    </message>
    <message>
        <source>Ac&amp;quire...	Alt+A</source>
        <translation>获取(&amp;Q)...	Alt+A</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>打印(&amp;P)...	Ctrl+P</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the program</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>撤销(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>Undo the last change</source>
        <translation>撤销上一次更改</translation>
    </message>
    <message>
        <source>Redo	Ctrl+Y</source>
        <translation>重做	Ctrl+Y</translation>
    </message>
    <message>
        <source>Redo the change undone last</source>
        <translation>重做上一次撤销的更改</translation>
    </message>
    <message>
        <source>Edit Selected &amp;Image</source>
        <translation>编辑选中的图片(&amp;I)</translation>
    </message>
    <message>
        <source>Edit &amp;Text</source>
        <translation>编辑文字(&amp;T)</translation>
    </message>
    <message>
        <source>I&amp;nsert Text</source>
        <translation>插入文字(&amp;N)</translation>
    </message>
    <message>
        <source>C&amp;lear Action</source>
        <translation>清除操作(&amp;L)</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Show one page across the full width</source>
        <translation>以整个宽度显示一页</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>适合页面</translation>
    </message>
    <message>
        <source>Show one whole page</source>
        <translation>显示一整页</translation>
    </message>
    <message>
        <source>Actual Width</source>
        <translation>实际宽度</translation>
    </message>
    <message>
        <source>Show the pages at their actual size</source>
        <translation>按实际大小显示页面</translation>
    </message>
    <message>
        <source>Two Pages</source>
        <translation>双页</translation>
    </message>
    <message>
        <source>Show two pages in a row</source>
        <translation>一行显示两页</translation>
    </message>
    <message>
        <source>Three Pages</source>
        <translation>三页</translation>
    </message>
    <message>
        <source>Show three pages in a row</source>
        <translation>一行显示三页</translation>
    </message>
    <message>
        <source>Four Pages</source>
        <translation>四页</translation>
    </message>
    <message>
        <source>Show four pages in a row</source>
        <translation>一行显示四页</translation>
    </message>
    <message>
        <source>Page Views</source>
        <translation>页面视图</translation>
    </message>
    <message>
        <source>Switch to the next page view</source>
        <translation>切换到下一种页面视图</translation>
    </message>
    <message>
        <source>Toggle Ruler	Ctrl+Shift+R</source>
        <translation>显示/隐藏标尺	Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>Show or hide the rulers</source>
        <translation>显示或隐藏标尺</translation>
    </message>
    <message>
        <source>&amp;Extend ToolBar	Ctrl+Shift+E</source>
        <translation>扩展工具栏(&amp;E)	Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>Show or hide the extend toolbar</source>
        <translation>显示或隐藏扩展工具栏</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the standard toolbar</source>
        <translation>显示或隐藏标准工具栏</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>显示或隐藏状态栏</translation>
    </message>
    <message>
        <source>Change page layout</source>
        <translation>更改页面布局</translation>
    </message>
    <message>
        <source>Other Layout</source>
        <translation>其他布局</translation>
    </message>
    <message>
        <source>Add Page</source>
        <translation>添加页</translation>
    </message>
    <message>
        <source>Insert Page	Ctrl+Ins</source>
        <translation>插入页	Ctrl+Ins</translation>
    </message>
    <message>
        <source>Delete Page	Ctrl+Del</source>
        <translation>删除页	Ctrl+Del</translation>
    </message>
    <message>
        <source>Default Layout</source>
        <translation>默认布局</translation>
    </message>
    <message>
        <source>Full Page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>1 Row  ,2 Cols</source>
        <translation>1 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows, 1 Col</source>
        <translation>2 行, 1 列</translation>
    </message>
    <message>
        <source>2 Rows ,2 Cols</source>
        <translation>2 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows ,3 Cols</source>
        <translation>2 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,2 Cols</source>
        <translation>3 行, 2 列</translation>
    </message>
    <message>
        <source>3 Rows ,3 Cols</source>
        <translation>3 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,4 Cols</source>
        <translation>3 行, 4 列</translation>
    </message>
    <message>
        <source>4 Rows ,4 Cols</source>
        <translation>4 行, 4 列</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手动模式</translation>
    </message>
    <message>
        <source>BySize 3.5&quot; x 5&quot;</source>
        <translation>按尺寸 3.5&quot; x 5&quot;</translation>
    </message>
    <message>
        <source>BySize 4&quot; x 6&quot;</source>
        <translation>按尺寸 4&quot; x 6&quot;</translation>
    </message>
    <message>
        <source>BySize 5&quot; x 7&quot;</source>
        <translation>按尺寸 5&quot; x 7&quot;</translation>
    </message>
    <message>
        <source>BySize 8&quot; x 10&quot;</source>
        <translation>按尺寸 8&quot; x 10&quot;</translation>
    </message>
    <message>
        <source>No Space</source>
        <translation>无间距</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Use Printer Margins</source>
        <translation>使用打印机边距</translation>
    </message>
    <message>
        <source>Use Default Margins</source>
        <translation>使用默认边距</translation>
    </message>
    <message>
        <source>Customize Margins</source>
        <translation>自定义边距</translation>
    </message>
    <message>
        <source>Add Image(s) to Page</source>
        <translation>将图片添加到页面</translation>
    </message>
    <message>
        <source>Replace Selected Image(s)</source>
        <translation>替换选中的图片</translation>
    </message>
    <message>
        <source>Email to...</source>
        <translation>通过电子邮件发送...</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Rotate 180&quot;</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>旋转 180°</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Rotate &amp;Left	Ctrl + L</source>
        <translation>向左旋转(&amp;L)	Ctrl + L</translation>
    </message>
    <message>
        <source>Rotate &amp;Right	Ctrl + R</source>
        <translation>向右旋转(&amp;R)	Ctrl + R</translation>
    </message>
    <message>
        <source>Flip &amp;Horizontal</source>
        <translation>水平翻转(&amp;H)</translation>
    </message>
    <message>
        <source>Flip &amp;Vertical</source>
        <translation>垂直翻转(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Delete Image	Delete</source>
        <translation>删除图片(&amp;D)	Delete</translation>
    </message>
    <message>
        <source>Refre&amp;sh 	F5</source>
        <translation>刷新(&amp;S) 	F5</translation>
    </message>
    <message>
        <source>&amp;Clear Action</source>
        <translation>清除操作(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Edit Image 	Enter</source>
        <translation>编辑图片(&amp;E) 	Enter</translation>
    </message>
    <message>
        <source>Edit image caption/text box</source>
        <translation>编辑图片标题/文本框</translation>
    </message>
    <message>
        <source>Crop to fit</source>
        <translation>裁剪以适合</translation>
    </message>
    <message>
        <source>Shrink to fit</source>
        <translation>缩小以适合</translation>
    </message>
    <message>
        <source>Scroll Image</source>
        <translation>滚动图片</translation>
    </message>
    <message>
        <source>Image caption</source>
        <translation>图片标题</translation>
    </message>
    <message>
        <source>Alpha/Transparency</source>
        <translation>Alpha/透明度</translation>
    </message>
    <message>
        <source>Add frame to photo</source>
        <translation>为照片添加相框</translation>
    </message>
    <message>
        <source>Remove frame from photo</source>
        <translation>移除照片的相框</translation>
    </message>
    <message>
        <source>Image Info</source>
        <translation>图片信息</translation>
    </message>
    <message>
        <source>Set Dimensions</source>
        <translation>设置尺寸</translation>
    </message>
    <message>
        <source>Size to &amp;Content	Alt+S</source>
        <translation>适合内容大小(&amp;C)	Alt+S</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>顶端对齐</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>底端对齐</translation>
    </message>
    <message>
        <source>Space Across</source>
        <translation>横向均匀分布</translation>
    </message>
    <message>
        <source>Space Down</source>
        <translation>纵向均匀分布</translation>
    </message>
    <message>
        <source>Make Same Width</source>
        <translation>使宽度相同</translation>
    </message>
    <message>
        <source>Make Same Height</source>
        <translation>使高度相同</translation>
    </message>
    <message>
        <source>Make Same Size</source>
        <translation>使大小相同</translation>
    </message>
    <message>
        <source>Center Horizontal</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <source>Center Vertical</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <source>MoveBack	Ctrl+B</source>
        <translation>下移一层	Ctrl+B</translation>
    </message>
    <message>
        <source>MoveForward	Ctrl+F</source>
        <translation>上移一层	Ctrl+F</translation>
    </message>
    <message>
        <source>MoveToBack	End</source>
        <translation>置于底层	End</translation>
    </message>
    <message>
        <source>MoveToFront	Home</source>
        <translation>置于顶层	Home</translation>
    </message>
    <message>
        <source>Help &amp;Contents	F1</source>
        <translation>帮助目录(&amp;C)	F1</translation>
    </message>
    <message>
        <source>Show the help pages</source>
        <translation>显示帮助页面</translation>
    </message>
    <message>
        <source>Tip of the day</source>
        <translation>每日提示</translation>
    </message>
    <message>
        <source>Show the tip of the day</source>
        <translation>显示每日提示</translation>
    </message>
    <message>
        <source>Quillane &amp;HomePage</source>
        <translation>Quillane 主页(&amp;H)</translation>
    </message>
    <message>
        <source>Visit the home page of Quillane</source>
        <translation>访问 Quillane 主页</translation>
    </message>
    <message>
        <source>&amp;About Quillane...</source>
        <translation>关于 Quillane(&amp;A)...</translation>
    </message>
    <message>
        <source>Show the program, its version and copyright</source>
        <translation>显示程序信息、版本和版权</translation>
    </message>
    <message>
        <source>Image Folder List</source>
        <translation>图片文件夹列表</translation>
    </message>
    <message>
        <source>A3 297 x 420 mm</source>
        <translation>A3 297 x 420 毫米</translation>
    </message>
    <message>
        <source>A4 210 x 297 mm</source>
        <translation>A4 210 x 297 毫米</translation>
    </message>
    <message>
        <source>B5 182 x 257 mm</source>
        <translation>B5 182 x 257 毫米</translation>
    </message>
    <message>
        <source>A6 105 x 148.5 mm</source>
        <translation>A6 105 x 148.5 毫米</translation>
    </message>
    <message>
        <source>Letter 8.5 x 11 in</source>
        <translation>Letter 8.5 x 11 英寸</translation>
    </message>
    <message>
        <source>Legal 8.5 x 14 in</source>
        <translation>Legal 8.5 x 14 英寸</translation>
    </message>
    <message>
        <source>Tabloid 11 x 17 in</source>
        <translation>Tabloid 11 x 17 英寸</translation>
    </message>
    <message>
        <source>Note Card 5.5 x 8.5 in</source>
        <translation>便笺卡 5.5 x 8.5 英寸</translation>
    </message>
    <message>
        <source>Hagaki 100 x 148 mm</source>
        <translation>明信片 100 x 148 毫米</translation>
    </message>
    <message>
        <source>3.5 x 5 in</source>
        <translation>3.5 x 5 英寸</translation>
    </message>
    <message>
        <source>4 x 6 in</source>
        <translation>4 x 6 英寸</translation>
    </message>
    <message>
        <source>5 x 7 in</source>
        <translation>5 x 7 英寸</translation>
    </message>
    <message>
        <source>8 x 10 in</source>
        <translation>8 x 10 英寸</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Page</source>
        <translation>页面(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>图片(&amp;I)</translation>
    </message>
    <message>
        <source>Arra&amp;nge</source>
        <translation>排列(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Layout</source>
        <translation>布局(&amp;L)</translation>
    </message>
    <message>
        <source>Please add one or more images to preview pane from image list at first!<byte value="xd"/>
To add images to preview pane,you should click Add images to page button in extend toolbar.</source>
        <translation>请先从图片列表中将一张或多张图片添加到预览窗格！<byte value="xd"/>
要将图片添加到预览窗格，请单击扩展工具栏中的“将图片添加到页面”按钮。</translation>
    </message>
    <message>
        <source>Acquire pictures from a camera, a memory card or a scanner</source>
        <translation>从相机、存储卡或扫描仪获取图片</translation>
    </message>
    <message>
        <source>Pa&amp;geSetup...</source>
        <translation>页面设置(&amp;G)...</translation>
    </message>
    <message>
        <source>Changes the page options</source>
        <translation>更改页面选项</translation>
    </message>
    <message>
        <source>Header/Footer</source>
        <translation>页眉/页脚</translation>
    </message>
    <message>
        <source>Edit the header and footer of every page</source>
        <translation>编辑每一页的页眉和页脚</translation>
    </message>
    <message>
        <source>Print layout</source>
        <translation>打印布局</translation>
    </message>
    <message>
        <source>Insert a text box on the current page</source>
        <translation>在当前页面上插入文本框</translation>
    </message>
    <message>
        <source>&amp;Go to Page 	Ctrl+G</source>
        <translation>转到页(&amp;G) 	Ctrl+G</translation>
    </message>
    <message>
        <source>Scroll to a page</source>
        <translation>滚动到某一页</translation>
    </message>
    <message>
        <source>Re&amp;arrange All</source>
        <translation>全部重新排列(&amp;A)</translation>
    </message>
    <message>
        <source>Arrange every object again in the cells of its page</source>
        <translation>将每个对象重新排列到所在页面的单元格中</translation>
    </message>
    <message>
        <source>Send the selected pictures by e-mail</source>
        <translation>通过电子邮件发送选中的图片</translation>
    </message>
    <message>
        <source>Browse Images	F10</source>
        <translation>浏览图片	F10</translation>
    </message>
    <message>
        <source>Sort &amp;By Filename</source>
        <translation>按文件名排序(&amp;B)</translation>
    </message>
    <message>
        <source>Sort By &amp;Type</source>
        <translation>按类型排序(&amp;T)</translation>
    </message>
    <message>
        <source>Sort By Filesi&amp;ze</source>
        <translation>按文件大小排序(&amp;Z)</translation>
    </message>
    <message>
        <source>Sort By Filet&amp;ime</source>
        <translation>按文件时间排序(&amp;I)</translation>
    </message>
    <message>
        <source>Select &amp;All 	Ctrl+A</source>
        <translation>全选(&amp;A) 	Ctrl+A</translation>
    </message>
    <message>
        <source>Re&amp;name... 	F2</source>
        <translation>重命名(&amp;N)... 	F2</translation>
    </message>
    <message>
        <source>&amp;Move to Trash	Shift+Del</source>
        <translation>移到回收站(&amp;M)	Shift+Del</translation>
    </message>
    <message>
        <source>Email to ...</source>
        <translation>通过电子邮件发送...</translation>
    </message>
    <message>
        <source>&amp;Horiz. Center</source>
        <translation>在页面上水平居中(&amp;H)</translation>
    </message>
    <message>
        <source>Centre each object across its page</source>
        <translation>将每个对象在所在页面上水平居中</translation>
    </message>
    <message>
        <source>&amp;Vert. Center</source>
        <translation>在页面上垂直居中(&amp;V)</translation>
    </message>
    <message>
        <source>Centre each object down its page</source>
        <translation>将每个对象在所在页面上垂直居中</translation>
    </message>
    <message>
        <source>Select Tool</source>
        <translation>选择工具</translation>
    </message>
    <message>
        <source>Select, move and size objects on the pages</source>
        <translation>选择、移动页面上的对象并调整其大小</translation>
    </message>
    <message>
        <source>Insert text box to page</source>
        <translation>在页面中插入文本框</translation>
    </message>
    <message>
        <source>Draw a text box on a Manual page</source>
        <translation>在手动模式的页面上绘制文本框</translation>
    </message>
    <message>
        <source>Select every object of the layout</source>
        <translation>选择布局中的所有对象</translation>
    </message>
    <message>
        <source>Delete the selected objects</source>
        <translation>删除选中的对象</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>网格</translation>
    </message>
    <message>
        <source>Show or hide the grid</source>
        <translation>显示或隐藏网格</translation>
    </message>
    <message>
        <source>Please select one image or text to edit in preview pane!</source>
        <translation>请在预览窗格中选择一张要编辑的图片或一段文字！</translation>
    </message>
    <message>
        <source>Please select at least one image to add frame to image in preview pane!</source>
        <translation>请在预览窗格中至少选择一张要添加相框的图片！</translation>
    </message>
    <message>
        <source>Folder not exists, create or not?</source>
        <translation>文件夹不存在，是否创建？</translation>
    </message>
    <message>
        <source>Failure to acquire image file!</source>
        <translation>获取图片文件失败！</translation>
    </message>
    <message>
        <source>The folder [%1] could not be created.</source>
        <translation>无法创建文件夹 [%1]。</translation>
    </message>
    <message>
        <source>To acquire image, please click &quot;Browse Image&quot; button in toolbar and select a folder.</source>
        <translation>要获取图片，请单击工具栏中的“浏览图片”按钮并选择一个文件夹。</translation>
    </message>
    <message>
        <source>Error loading TWAIN manager.</source>
        <translation>加载扫描仪管理器时出错。</translation>
    </message>
    <message>
        <source>Please select one image to edit in image list or preview pane!</source>
        <translation>请在图片列表或预览窗格中选择一张要编辑的图片！</translation>
    </message>
    <message>
        <source>Please select one image to edit in preview pane!</source>
        <translation>请在预览窗格中选择一张要编辑的图片！</translation>
    </message>
    <message>
        <source>Please add one or more images to preview pane from image list at first!<byte value="xd"/>
To add images to preview,you should click Add images to page button in extend toolbar.</source>
        <translation>请先从图片列表中将一张或多张图片添加到预览窗格！<byte value="xd"/>
要将图片添加到预览窗格，请单击扩展工具栏中的“将图片添加到页面”按钮。</translation>
    </message>
    <message>
        <source>Please add images to image list by browse image folder!</source>
        <translation>请先浏览图片文件夹，将图片添加到图片列表中！</translation>
    </message>
    <message>
        <source>Please select at least one email images to the others!</source>
        <translation>请至少选择一张要通过电子邮件发送的图片！</translation>
    </message>
    <message>
        <source>Please select at least one image to crop to fit image in preview pane!</source>
        <translation>请在预览窗格中至少选择一张要裁剪以适合的图片！</translation>
    </message>
    <message>
        <source>Please select at least one image to shink to fit image in preview pane!</source>
        <translation>请在预览窗格中至少选择一张要缩小以适合的图片！</translation>
    </message>
    <message>
        <source>Please select at least one image in preview pane!</source>
        <translation>请在预览窗格中至少选择一张图片！</translation>
    </message>
    <message>
        <source>Please only select one image to scroll image!</source>
        <translation>滚动图片时请只选择一张图片！</translation>
    </message>
    <message>
        <source>Document Propert&amp;ies...</source>
        <translation>文档属性(&amp;I)...</translation>
    </message>
    <message>
        <source>Show the layout&apos;s title, author and statistics</source>
        <translation>显示版面的标题、作者和统计信息</translation>
    </message>
    <message>
        <source>Choose the printer and its paper</source>
        <translation>选择打印机及其纸张</translation>
    </message>
    <message>
        <source>Page &amp;Background Color...</source>
        <translation>页面背景色(&amp;B)...</translation>
    </message>
    <message>
        <source>Choose the colour of the pages</source>
        <translation>选择页面的颜色</translation>
    </message>
    <message>
        <source>Arrange the pictures of the page without gaps</source>
        <translation>无间距排列页面上的图片</translation>
    </message>
    <message>
        <source>Put the pictures selected in the browser on the current page</source>
        <translation>将浏览器中选定的图片放到当前页面上</translation>
    </message>
    <message>
        <source>Put the pictures selected in the browser into the selected pictures of the page</source>
        <translation>用浏览器中选定的图片替换页面上选定的图片</translation>
    </message>
    <message>
        <source>&amp;Rotate </source>
        <translation>旋转(&amp;R)</translation>
    </message>
    <message>
        <source>Turn the selected pictures by any angle</source>
        <translation>将选定的图片旋转任意角度</translation>
    </message>
    <message>
        <source>&amp;Flip</source>
        <translation>翻转(&amp;F)</translation>
    </message>
    <message>
        <source>Flip or mirror the selected pictures</source>
        <translation>上下翻转或左右镜像选定的图片</translation>
    </message>
    <message>
        <source>R&amp;otate...</source>
        <translation>旋转(&amp;O)...</translation>
    </message>
    <message>
        <source>Turn the selected thumbnails by any angle</source>
        <translation>将选定的缩略图旋转任意角度</translation>
    </message>
    <message>
        <source>&amp;Flip...</source>
        <translation>翻转(&amp;F)...</translation>
    </message>
    <message>
        <source>Flip or mirror the selected thumbnails</source>
        <translation>上下翻转或左右镜像选定的缩略图</translation>
    </message>
    <message>
        <source>Please select at least one image to add images from image list to preview pane!</source>
        <translation>请在图片列表中至少选择一张图片，以添加到预览窗格！</translation>
    </message>
    <message>
        <source>Please select at least one image to replace in image list!</source>
        <translation>请在图片列表中至少选择一张用于替换的图片！</translation>
    </message>
    <message>
        <source>Please add one or more images to preview pane from image list at first!</source>
        <translation>请先从图片列表向预览窗格添加一张或多张图片！</translation>
    </message>
    <message>
        <source>Please select at least one image to replace in preview pane!</source>
        <translation>请在预览窗格中至少选择一张要替换的图片！</translation>
    </message>
    <message>
        <source>Pr&amp;operties...	Alt+Enter</source>
        <translation>属性(&amp;O)...	Alt+Enter</translation>
    </message>
    <message>
        <source>Edit Selected Image	Enter</source>
        <translation>编辑选中的图片	Enter</translation>
    </message>
    <message>
        <source>Select &amp;All	Ctrl+A</source>
        <translation>全选(&amp;A)	Ctrl+A</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>删除(&amp;D)	Del</translation>
    </message>
    <message>
        <source>Please add one or more images or texts to preview pane from image list at first!<byte value="xd"/>
To add images to preview pane,you should click Add images to page button in extend toolbar.</source>
        <translation>请先从图片列表中将一张或多张图片或文字添加到预览窗格！<byte value="xd"/>
要将图片添加到预览窗格，请单击扩展工具栏中的“将图片添加到页面”按钮。</translation>
    </message>
    <message>
        <source>Add Image(s) to Page	Dbl+Click</source>
        <translation>将图片添加到页面	双击</translation>
    </message>
</context>
<context>
    <name>CPageLayoutWnd</name>
    <message>
        <source>Arrange(Insert Page)</source>
        <translation>排列(插入页)</translation>
    </message>
    <message>
        <source>Arrange(Add Page)</source>
        <translation>排列(添加页)</translation>
    </message>
    <message>
        <source>Are you sure to delete current page?</source>
        <translation>确定要删除当前页吗？</translation>
    </message>
    <message>
        <source>Some of the print sizes exceeded the paper dimensions.This size is invalid.</source>
        <translation>某些打印尺寸超出了纸张大小。此尺寸无效。</translation>
    </message>
    <message>
        <source>Do changes apply for all pages?</source>
        <translation>是否将更改应用于所有页面？</translation>
    </message>
</context>
<context>
    <name>CPageOptionsDlg</name>
    <message>
        <source>Left margin can&apos;t be less than %.1f mm!</source>
        <translation>左边距不能小于 %.1f 毫米！</translation>
    </message>
    <message>
        <source>Top margin can&apos;t be less than %.1f mm!</source>
        <translation>上边距不能小于 %.1f 毫米！</translation>
    </message>
    <message>
        <source>Right margin can&apos;t be less than %.1f mm!</source>
        <translation>右边距不能小于 %.1f 毫米！</translation>
    </message>
    <message>
        <source>Bottom margin can&apos;t be less than %.1f mm!</source>
        <translation>下边距不能小于 %.1f 毫米！</translation>
    </message>
</context>
<context>
    <name>CPageSelectTool</name>
    <message>
        <source>Must use Manual Mode to free to adjust image size!<byte value="xd"/>
Do switch to Manual Mode?</source>
        <translation>必须使用手动模式才能自由调整图片大小！<byte value="xd"/>
是否切换到手动模式？</translation>
    </message>
    <message>
        <source>Unselect image will cancel Scroll Image action!<byte value="xd"/>
Do you continue?</source>
        <translation>取消选择图片将取消滚动图片操作！<byte value="xd"/>
是否继续？</translation>
    </message>
</context>
<context>
    <name>CPageSettings</name>
    <message>
        <source>Requested range in size have been less than printable area!</source>
        <translation>请求的范围小于可打印区域！</translation>
    </message>
</context>
<context>
    <name>CPageTool</name>
    <message>
        <source>The picture &quot;%1&quot; is still loading.
Nothing more was placed; try again once its thumbnail shows.</source>
        <translation>图片“%1”仍在加载。
未再放置任何图片；请在其缩略图显示后重试。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be placed: %2</source>
        <translation>无法放置图片“%1”：%2</translation>
    </message>
    <message>
        <source>it is still loading</source>
        <translation>仍在加载</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is still loading.
Nothing was placed; try again once its thumbnail shows.</source>
        <translation>图片“%1”仍在加载。
未放置任何图片；请在其缩略图显示后重试。</translation>
    </message>
    <message>
        <source>A picture is still loading: nothing more was placed; try again once the thumbnails show. These pictures were not placed:</source>
        <translation>有图片仍在加载：未再放置任何图片；请在缩略图显示后重试。以下图片未放置：</translation>
    </message>
    <message>
        <source>A picture is still loading: nothing was placed; try again once the thumbnails show. These pictures were not placed:</source>
        <translation>有图片仍在加载：未放置任何图片；请在缩略图显示后重试。以下图片未放置：</translation>
    </message>
    <message>
        <source>These pictures cannot be placed; the others were placed:</source>
        <translation>以下图片无法放置；其余图片已放置：</translation>
    </message>
    <message>
        <source>None of these pictures can be placed:</source>
        <translation>以下图片均无法放置：</translation>
    </message>
</context>
<context>
    <name>CPicturePlacement</name>
    <message>
        <source>Placing pictures: %1 of %2 ready...</source>
        <translation>正在放置图片：已就绪 %1 / %2 张...</translation>
    </message>
</context>
<context>
    <name>CPrintSizeCombo</name>
    <message>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <source>Mini ID</source>
        <translation>迷你证件照</translation>
    </message>
    <message>
        <source>Passport</source>
        <translation>护照</translation>
    </message>
    <message>
        <source>Wallet</source>
        <translation>钱包照</translation>
    </message>
    <message>
        <source>CD Label</source>
        <translation>CD 标签</translation>
    </message>
</context>
<context>
    <name>CQuillaneDoc</name>
    <message>
        <source>Page size can&apos;t fit to object dimension!Please try to use other options.</source>
        <translation>页面大小无法容纳对象的尺寸！请尝试使用其他选项。</translation>
    </message>
    <message>
        <source>Invalid file format.</source>
        <translation>文件格式无效。</translation>
    </message>
    <message>
        <source>Open document failure ,due to unable to find printer of document[%1],would apply current printer.</source>
        <translation>找不到文档的打印机[%1]，将使用当前打印机。</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>To add a printer,please open the printer settings of your desktop and add a printer there.</source>
        <translation><byte value="xd"/><byte value="xd"/>要添加打印机，请打开桌面的打印机设置并在其中添加打印机。</translation>
    </message>
    <message>
        <source>Header/Footer margin exceed printable area.<byte value="xd"/>
To print full Header/Footer,you must adjust &quot;From the border&quot;.</source>
        <translation>页眉/页脚边距超出了可打印区域。<byte value="xd"/>
要完整打印页眉/页脚，必须调整“距边界”。</translation>
    </message>
    <message>
        <source>Fail to create new document!</source>
        <translation>创建新文档失败！</translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;: the undo history cannot be set up.</source>
        <translation>无法打开文件“%1”：无法建立撤销历史记录。</translation>
    </message>
    <message>
        <source>Couldn&apos;t find image file [%1]; the picture stored in the layout is shown instead.</source>
        <translation>找不到图片文件 [%1]；改为显示布局中保存的图片。</translation>
    </message>
    <message>
        <source>Couldn&apos;t find %1 image files; the pictures stored in the layout are shown instead.<byte value="xd"/></source>
        <translation>找不到 %1 个图片文件；改为显示布局中保存的图片。<byte value="xd"/></translation>
    </message>
    <message>
        <source><byte value="xd"/>...and %1 more.</source>
        <translation><byte value="xd"/>...另有 %1 个。</translation>
    </message>
    <message>
        <source>Unable to find a installed printer.<byte value="xd"/><byte value="xd"/>To add a printer,please open the printer settings of your desktop and add a printer there.</source>
        <translation>找不到已安装的打印机。<byte value="xd"/><byte value="xd"/>要添加打印机，请打开桌面的打印机设置并在其中添加打印机。</translation>
    </message>
    <message>
        <source>The layout was saved, but the document properties cannot be stored with &quot;%1&quot;: %2<byte value="xd"/>They are kept until Quillane is closed.</source>
        <translation>布局已保存，但文档属性无法随“%1”一起保存：%2<byte value="xd"/>在关闭 Quillane 之前会一直保留这些属性。</translation>
    </message>
    <message>
        <source>Save Progress</source>
        <translation>保存进度</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>正在保存 %1...</translation>
    </message>
    <message>
        <source>Cancel came too late: the layout was already saved as &quot;%1&quot;.</source>
        <translation>取消得太晚了：布局已保存为“%1”。</translation>
    </message>
</context>
<context>
    <name>CThumbList</name>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 minutes %2 seconds</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1 hours %2 minutes %3 seconds</source>
        <translation>%1 小时 %2 分 %3 秒</translation>
    </message>
    <message>
        <source> %1 pictures for you</source>
        <translation> 给您的 %1 张图片</translation>
    </message>
    <message>
        <source>You have received %1 pictures.<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>您收到了 %1 张图片。<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Total is %1 bytes(%2 at 56k)<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
共 %1 字节(以 56k 速率需 %2)<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>These pictures were sent via Quillane - The best software to help you share and print your digital pictures.<byte value="xd"/>
</source>
        <translation>这些图片通过 Quillane 发送 —— 帮助您分享和打印数码照片的最佳软件。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Get Quillane for your own pictures at https://www.brenmoor.example/quillane/<byte value="xd"/>
</source>
        <translation>在 https://www.brenmoor.example/quillane/ 获取 Quillane，处理您自己的照片<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>quillane::CAddImagesDlg</name>
    <message>
        <source>Add Images</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>All images</source>
        <translation>全部图片</translation>
    </message>
    <message>
        <source>Chosen images</source>
        <translation>已选图片</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Select All Images</source>
        <translation>选择全部图片</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Select All Chosen</source>
        <translation>选择全部已选图片</translation>
    </message>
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
    <name>quillane::CCropModeDlg</name>
    <message>
        <source>Customize Crop Mode</source>
        <translation>自定义裁剪模式</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>像素</translation>
    </message>
</context>
<context>
    <name>quillane::CDocPropertiesSheet</name>
    <message>
        <source>Document Properties</source>
        <translation>文档属性</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>统计信息</translation>
    </message>
</context>
<context>
    <name>quillane::CEditTextDlg</name>
    <message>
        <source>Edit Text</source>
        <translation>编辑文字</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Rotate %1 degrees</source>
        <translation>旋转 %1 度</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>顶端</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底端</translation>
    </message>
    <message>
        <source>BackColor</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>线条颜色</translation>
    </message>
    <message>
        <source>Insert...</source>
        <translation>插入...</translation>
    </message>
    <message>
        <source>File Name(#fn)</source>
        <translation>文件名(#fn)</translation>
    </message>
    <message>
        <source>File Time(#ft)</source>
        <translation>文件时间(#ft)</translation>
    </message>
    <message>
        <source>File Size(#fs)</source>
        <translation>文件大小(#fs)</translation>
    </message>
    <message>
        <source>Image Width(#iw)</source>
        <translation>图片宽度(#iw)</translation>
    </message>
    <message>
        <source>Image Height(#ih)</source>
        <translation>图片高度(#ih)</translation>
    </message>
    <message>
        <source>Image Colors(#ic)</source>
        <translation>图片颜色数(#ic)</translation>
    </message>
    <message>
        <source>Date...(#dt)</source>
        <translation>日期...(#dt)</translation>
    </message>
    <message>
        <source>Time...(#tm)</source>
        <translation>时间...(#tm)</translation>
    </message>
    <message>
        <source>Page Number(#pn)</source>
        <translation>页码(#pn)</translation>
    </message>
    <message>
        <source>Total Pages(#tp)</source>
        <translation>总页数(#tp)</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>quillane::CEffectDlg</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>处理前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>处理后</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>quillane::CFileSaveDlg</name>
    <message>
        <source>Save as image file</source>
        <translation>另存为图片文件</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>选项(&amp;O)...</translation>
    </message>
    <message>
        <source>BMP files</source>
        <translation>BMP 文件</translation>
    </message>
    <message>
        <source>GIF files</source>
        <translation>GIF 文件</translation>
    </message>
    <message>
        <source>JPG files</source>
        <translation>JPG 文件</translation>
    </message>
    <message>
        <source>PNG files</source>
        <translation>PNG 文件</translation>
    </message>
    <message>
        <source>ICO files</source>
        <translation>ICO 文件</translation>
    </message>
    <message>
        <source>TIF files</source>
        <translation>TIF 文件</translation>
    </message>
    <message>
        <source>TGA files</source>
        <translation>TGA 文件</translation>
    </message>
    <message>
        <source>PCX files</source>
        <translation>PCX 文件</translation>
    </message>
    <message>
        <source>WBMP files</source>
        <translation>WBMP 文件</translation>
    </message>
    <message>
        <source>WMF EMF files</source>
        <translation>WMF/EMF 文件</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
</context>
<context>
    <name>quillane::CFindPageDlg</name>
    <message>
        <source>Find page</source>
        <translation>查找页</translation>
    </message>
    <message>
        <source>Enter page number</source>
        <translation>输入页码</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>页码</translation>
    </message>
    <message>
        <source>Please enter an unsigned integer.</source>
        <translation>请输入一个正整数。</translation>
    </message>
    <message>
        <source>Page Number must be between %1 and %2!</source>
        <translation>页码必须介于 %1 和 %2 之间！</translation>
    </message>
</context>
<context>
    <name>quillane::CFlipDlg</name>
    <message>
        <source>Flip</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Flip/Mirror</source>
        <translation>翻转/镜像</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
</context>
<context>
    <name>quillane::CFrameDlg</name>
    <message>
        <source>Frame</source>
        <translation>相框</translation>
    </message>
    <message>
        <source>Select Frame</source>
        <translation>选择相框</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>相框</translation>
    </message>
    <message>
        <source>Download More Frame...</source>
        <translation>下载更多相框...</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Could not find frame folder.</source>
        <translation>找不到相框文件夹。</translation>
    </message>
</context>
<context>
    <name>quillane::CFrameListDelegate</name>
    <message>
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
</context>
<context>
    <name>quillane::CHeaderFooterPage</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>More Colors...</source>
        <translation>其他颜色...</translation>
    </message>
    <message>
        <source>Font name</source>
        <translation>字体名称</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>字体(&amp;F)</translation>
    </message>
    <message>
        <source>Insert...</source>
        <translation>插入...</translation>
    </message>
    <message>
        <source>Quillane %1</source>
        <translation>Quillane %1</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>顶端</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底端</translation>
    </message>
    <message>
        <source>Horizontal alignment</source>
        <translation>水平对齐</translation>
    </message>
    <message>
        <source>Vertical alignment</source>
        <translation>垂直对齐</translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation>水平:</translation>
    </message>
    <message>
        <source>Vertical:</source>
        <translation>垂直:</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>旋转:</translation>
    </message>
    <message>
        <source>Auto Breakline</source>
        <translation>自动换行</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>背景:</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Frame Color</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Frame width</source>
        <translation>边框宽度</translation>
    </message>
    <message>
        <source>All line</source>
        <translation>四边线</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>From the border</source>
        <translation>距边界</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>From the border:</source>
        <translation>距边界:</translation>
    </message>
    <message>
        <source>File Name(#fn)</source>
        <translation>文件名(#fn)</translation>
    </message>
    <message>
        <source>File Time(#ft)</source>
        <translation>文件时间(#ft)</translation>
    </message>
    <message>
        <source>File Size(#fs)</source>
        <translation>文件大小(#fs)</translation>
    </message>
    <message>
        <source>Image Width(#iw)</source>
        <translation>图片宽度(#iw)</translation>
    </message>
    <message>
        <source>Image Height(#ih)</source>
        <translation>图片高度(#ih)</translation>
    </message>
    <message>
        <source>Image Colors(#ic)</source>
        <translation>图片颜色数(#ic)</translation>
    </message>
    <message>
        <source>Date...(#dt)</source>
        <translation>日期...(#dt)</translation>
    </message>
    <message>
        <source>Time...(#tm)</source>
        <translation>时间...(#tm)</translation>
    </message>
    <message>
        <source>Page Number(#pn)</source>
        <translation>页码(#pn)</translation>
    </message>
    <message>
        <source>Total Pages(#tp)</source>
        <translation>总页数(#tp)</translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation>实线</translation>
    </message>
    <message>
        <source>Dash line</source>
        <translation>虚线</translation>
    </message>
    <message>
        <source>Dot line</source>
        <translation>点线</translation>
    </message>
    <message>
        <source>DashDot line</source>
        <translation>点划线</translation>
    </message>
    <message>
        <source>DashDotDot line</source>
        <translation>双点划线</translation>
    </message>
    <message>
        <source>No line</source>
        <translation>无线条</translation>
    </message>
    <message>
        <source>Left line</source>
        <translation>左边线</translation>
    </message>
    <message>
        <source>Top line</source>
        <translation>上边线</translation>
    </message>
    <message>
        <source>Right line</source>
        <translation>右边线</translation>
    </message>
    <message>
        <source>Bottom line</source>
        <translation>下边线</translation>
    </message>
</context>
<context>
    <name>quillane::CHeaderFooterSheet</name>
    <message>
        <source>Header/Footer</source>
        <translation>页眉/页脚</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>页眉</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>页脚</translation>
    </message>
</context>
<context>
    <name>quillane::CImageEditWnd</name>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>The selection is kept within the %1 x %2 picture: (%3,%4) %5 x %6.</source>
        <translation>选区保持在 %1 x %2 的图片之内：(%3,%4) %5 x %6。</translation>
    </message>
</context>
<context>
    <name>quillane::CImageEditorDlg</name>
    <message>
        <source>Image Editor</source>
        <translation>图片编辑器</translation>
    </message>
    <message>
        <source>The picture cannot be read: %1</source>
        <translation>无法读取图片：%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>Alpha Channel</source>
        <translation>Alpha 通道</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Background &amp;Type</source>
        <translation>背景类型(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Adjust</source>
        <translation>调整(&amp;A)</translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation>滤镜(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> 字节</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the name must end in one of the picture extensions bmp, gif, jpg, png, ico, tif, tga, pcx or wbmp.</source>
        <translation>无法保存“%1”：文件名必须以下列图片扩展名之一结尾：bmp、gif、jpg、png、ico、tif、tga、pcx 或 wbmp。</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>无法保存“%1”：%2</translation>
    </message>
    <message>
        <source>Position: [(%1,%2) (%3,%4)] </source>
        <translation>位置: [(%1,%2) (%3,%4)] </translation>
    </message>
    <message>
        <source>Ratio:[%1:%2]</source>
        <translation>比例:[%1:%2]</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop the operation and keep the picture as it was (Esc)</source>
        <translation>停止操作，保持图片原样 (Esc)</translation>
    </message>
    <message>
        <source>Stopped: the picture is as it was.</source>
        <translation>已停止：图片保持原样。</translation>
    </message>
    <message>
        <source>Stopped: Redo replays the remaining saved edits.</source>
        <translation>已停止：“重做”可重放其余已保存的编辑。</translation>
    </message>
    <message>
        <source>An ICO file holds at most 256 x 256 pixels: the %1 x %2 picture is shrunk to fit.</source>
        <translation>ICO 文件最多容纳 256 x 256 像素：这张 %1 x %2 的图片将被缩小。</translation>
    </message>
    <message>
        <source>Fax compression holds only black-and-white pictures: this picture of %1 bits per pixel is compressed with LZW instead.</source>
        <translation>传真压缩只适用于黑白图片：这张每像素 %1 位的图片将改用 LZW 压缩。</translation>
    </message>
    <message>
        <source>Not enough memory to export the picture.</source>
        <translation>内存不足，无法导出图片。</translation>
    </message>
    <message>
        <source>A GIF file holds only fully transparent pixels: partly transparent pixels become either transparent or opaque.</source>
        <translation>GIF 文件只能保存完全透明的像素：半透明的像素将变为透明或不透明。</translation>
    </message>
    <message>
        <source>This format cannot hold transparency: the transparent parts are saved on white.</source>
        <translation>此格式无法保存透明度：透明部分将以白色为底保存。</translation>
    </message>
    <message>
        <source>Save the picture anyway?</source>
        <translation>仍要保存图片吗？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the picture being edited and cannot be replaced by the export: the pages and thumbnails that show it apply their edits to it. Choose another name.</source>
        <translation>“%1”是正在编辑的图片，导出不能覆盖它：显示它的页面和缩略图会在它上面应用各自的编辑。请另选一个名称。</translation>
    </message>
    <message>
        <source>Apply drops the undone edits and the saved edits after them that have not been replayed yet (%1).

Apply anyway?</source>
        <translation>应用将丢弃已撤销的编辑，以及其后尚未重放的已保存编辑（%1 项）。

仍要应用吗？</translation>
    </message>
    <message>
        <source>The picture has edits that are not applied. Apply them before closing the Image Editor?</source>
        <translation>图片有尚未应用的编辑。关闭图像编辑器之前要应用它们吗？</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be opened in the Image Editor: %2</source>
        <translation>无法在图像编辑器中打开图片“%1”：%2</translation>
    </message>
    <message>
        <source>Loading the picture...</source>
        <translation>正在加载图片...</translation>
    </message>
</context>
<context>
    <name>quillane::CImageInfoDlg</name>
    <message>
        <source>Image Info</source>
        <translation>图片信息</translation>
    </message>
    <message>
        <source>Image Information</source>
        <translation>图片信息</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>路径:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Colors:</source>
        <translation>颜色数:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>文件大小:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>日期:</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 Pixel</source>
        <translation>%1 像素</translation>
    </message>
</context>
<context>
    <name>quillane::CImagePropertiesDlg</name>
    <message>
        <source>Image Properties</source>
        <translation>图片属性</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>粗细:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Outline color</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Background/Text</source>
        <translation>背景/文字</translation>
    </message>
    <message>
        <source>BackColor:</source>
        <translation>背景色:</translation>
    </message>
    <message>
        <source>Transparent/Alpha</source>
        <translation>透明/Alpha</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>相框</translation>
    </message>
    <message>
        <source>Set Frame</source>
        <translation>设置相框</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Has Caption</source>
        <translation>显示标题</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Caption height</source>
        <translation>标题高度</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Horizontal crop offset</source>
        <translation>水平裁剪偏移</translation>
    </message>
    <message>
        <source>Vertical crop offset</source>
        <translation>垂直裁剪偏移</translation>
    </message>
    <message>
        <source>Image Fit Mode</source>
        <translation>图片适应方式</translation>
    </message>
    <message>
        <source>Crop to fit</source>
        <translation>裁剪以适合</translation>
    </message>
    <message>
        <source>Shrink to fit</source>
        <translation>缩小以适合</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Fit to Image</source>
        <translation>适合图片</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>quillane::CLayoutDlg</name>
    <message>
        <source>Arrange</source>
        <translation>排列</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Contact Sheet</source>
        <translation>索引页</translation>
    </message>
    <message>
        <source>By Size(Auto)</source>
        <translation>按尺寸(自动)</translation>
    </message>
    <message>
        <source>Arrange Mode</source>
        <translation>排列方式</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>所有页面</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>当前页</translation>
    </message>
    <message>
        <source>Saving Mode</source>
        <translation>省纸模式</translation>
    </message>
    <message>
        <source>No Space</source>
        <translation>无间距</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Horiz. Space</source>
        <translation>水平间距</translation>
    </message>
    <message>
        <source>Vert. Space</source>
        <translation>垂直间距</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Horiz. Space:</source>
        <translation>水平间距:</translation>
    </message>
    <message>
        <source>Vert. Space:</source>
        <translation>垂直间距:</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>从:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>到:</translation>
    </message>
    <message>
        <source>Don&apos;t display the window when startup</source>
        <translation>启动时不显示此窗口</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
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
    <name>quillane::CLayoutPanelDlg</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Image caption</source>
        <translation>图片标题</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>所有页面</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>当前页</translation>
    </message>
    <message>
        <source>No Space</source>
        <translation>无间距</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Cells</source>
        <translation>单元格</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行数</translation>
    </message>
    <message>
        <source>Cols</source>
        <translation>列数</translation>
    </message>
    <message>
        <source>Vertical space</source>
        <translation>垂直间距</translation>
    </message>
    <message>
        <source>Horizontal space</source>
        <translation>水平间距</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Arrange</source>
        <translation>排列</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>行数:</translation>
    </message>
    <message>
        <source>Cols:</source>
        <translation>列数:</translation>
    </message>
    <message>
        <source>Space:</source>
        <translation>间距:</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>从:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>到:</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Default Layout</source>
        <translation>默认布局</translation>
    </message>
    <message>
        <source>Full Page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>1 Row  ,2 Cols</source>
        <translation>1 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows, 1 Col</source>
        <translation>2 行, 1 列</translation>
    </message>
    <message>
        <source>2 Rows ,2 Cols</source>
        <translation>2 行, 2 列</translation>
    </message>
    <message>
        <source>3 Rows ,2 Cols</source>
        <translation>3 行, 2 列</translation>
    </message>
    <message>
        <source>2 Rows ,3 Cols</source>
        <translation>2 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,3 Cols</source>
        <translation>3 行, 3 列</translation>
    </message>
    <message>
        <source>3 Rows ,4 Cols</source>
        <translation>3 行, 4 列</translation>
    </message>
    <message>
        <source>4 Rows ,4 Cols</source>
        <translation>4 行, 4 列</translation>
    </message>
</context>
<context>
    <name>quillane::CMainFrame</name>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Extend</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>最近的文件(&amp;F)</translation>
    </message>
    <message>
        <source>Select folder for images.</source>
        <translation>选择图片文件夹</translation>
    </message>
    <message>
        <source>Cannot open the home page [%1].</source>
        <translation>无法打开主页 [%1]。</translation>
    </message>
    <message>
        <source>Cannot open the home page [%1]: no web browser was found.</source>
        <translation>无法打开主页 [%1]：找不到网页浏览器。</translation>
    </message>
    <message>
        <source>%1 - Quillane</source>
        <translation>%1 - Quillane</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>To insert text,you must switch Manual layout mode!
To switch Manual layout mode,click Manual Mode button in standard toolbar!</source>
        <translation>要插入文字，必须切换到手动布局模式！
要切换到手动布局模式，请单击标准工具栏中的“手动模式”按钮！</translation>
    </message>
</context>
<context>
    <name>quillane::COpacityDlg</name>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>quillane::COutlineButtons</name>
    <message>
        <source>All line</source>
        <translation>四边线</translation>
    </message>
    <message>
        <source>No line</source>
        <translation>无线条</translation>
    </message>
    <message>
        <source>Solid line</source>
        <translation>实线</translation>
    </message>
    <message>
        <source>Dash line</source>
        <translation>虚线</translation>
    </message>
    <message>
        <source>Dot line</source>
        <translation>点线</translation>
    </message>
    <message>
        <source>DashDot line</source>
        <translation>点划线</translation>
    </message>
    <message>
        <source>DashDotDot line</source>
        <translation>双点划线</translation>
    </message>
    <message>
        <source>Left line</source>
        <translation>左边线</translation>
    </message>
    <message>
        <source>Top line</source>
        <translation>上边线</translation>
    </message>
    <message>
        <source>Right line</source>
        <translation>右边线</translation>
    </message>
    <message>
        <source>Bottom line</source>
        <translation>下边线</translation>
    </message>
</context>
<context>
    <name>quillane::CPageLayoutWnd</name>
    <message>
        <source>Total:[%1] Selected:[%2]</source>
        <translation>总数:[%1] 已选:[%2]</translation>
    </message>
    <message>
        <source>%1 dropped file(s) left out: not a picture this program opens.</source>
        <translation>已略过 %1 个拖入的文件:不是本程序能打开的图片。</translation>
    </message>
    <message>
        <source>%1 picture(s) from other folders left out: the browser shows one folder at a time.</source>
        <translation>已略过来自其他文件夹的 %1 张图片:浏览器一次只显示一个文件夹。</translation>
    </message>
    <message>
        <source>The dropped pictures cannot be listed in the browser: nothing was placed.</source>
        <translation>拖放的图片无法在浏览器中列出:未放置任何图片。</translation>
    </message>
</context>
<context>
    <name>quillane::CPageOptionsDlg</name>
    <message>
        <source>Page Setup</source>
        <translation>页面设置</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>纸张</translation>
    </message>
    <message>
        <source>&amp;Printer:</source>
        <translation>打印机(&amp;P):</translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation>大小(&amp;Z):</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>P&amp;ortrait</source>
        <translation>纵向(&amp;O)</translation>
    </message>
    <message>
        <source>L&amp;andscape</source>
        <translation>横向(&amp;A)</translation>
    </message>
    <message>
        <source>Page Margins</source>
        <translation>页边距</translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>左(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>上(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;Right:</source>
        <translation>右(&amp;R):</translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation>下(&amp;B):</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>页眉</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>页脚</translation>
    </message>
    <message>
        <source>&amp;Header:</source>
        <translation>页眉(&amp;H):</translation>
    </message>
    <message>
        <source>&amp;Footer:</source>
        <translation>页脚(&amp;F):</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>User defined %1 x %2 mm</source>
        <translation>自定义 %1 x %2 毫米</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Page Background Color</source>
        <translation>页面背景色</translation>
    </message>
</context>
<context>
    <name>quillane::CPageRuler</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Hide Line</source>
        <translation>隐藏参考线</translation>
    </message>
    <message>
        <source>Hide All Line</source>
        <translation>隐藏全部参考线</translation>
    </message>
    <message>
        <source>Clear current ruler selection</source>
        <translation>清除当前标尺选择</translation>
    </message>
</context>
<context>
    <name>quillane::CPicturePreview</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>quillane::CPrintSetupDlg</name>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>正在打印</translation>
    </message>
    <message>
        <source>Stopped: jobs wait until the printer is started again</source>
        <translation>已停止：作业将等待打印机重新启动</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>打印机</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Where:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>文件:</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Print to File</source>
        <translation>打印到文件</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Print range</source>
        <translation>打印范围</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>全部(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Current Page</source>
        <translation>当前页(&amp;C)</translation>
    </message>
    <message>
        <source>Pa&amp;ges</source>
        <translation>页(&amp;G)</translation>
    </message>
    <message>
        <source>from</source>
        <translation>从</translation>
    </message>
    <message>
        <source>to</source>
        <translation>到</translation>
    </message>
    <message>
        <source>&amp;from:</source>
        <translation>从(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;to:</source>
        <translation>到(&amp;T):</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>份数</translation>
    </message>
    <message>
        <source>Number of &amp;copies:</source>
        <translation>份数(&amp;C):</translation>
    </message>
    <message>
        <source>C&amp;ollate</source>
        <translation>逐份打印(&amp;O)</translation>
    </message>
    <message>
        <source>Print effect</source>
        <translation>打印效果</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Print [Paper:%1]</source>
        <translation>打印 [纸张:%1]</translation>
    </message>
    <message>
        <source>Please name the file to print to.</source>
        <translation>请为要打印到的文件命名。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
是否替换？</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>注释：</translation>
    </message>
</context>
<context>
    <name>quillane::CQuillaneApp</name>
    <message>
        <source>Photo layout</source>
        <translation>照片排版</translation>
    </message>
    <message>
        <source>A layout file (.qlx) to open.</source>
        <translation>要打开的布局文件(.qlx)。</translation>
    </message>
    <message>
        <source>Quit as soon as the main window has painted once (start-up timing).</source>
        <translation>主窗口绘制一次后立即退出(用于启动计时)。</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Quillane</source>
        <translation>Quillane</translation>
    </message>
    <message>
        <source>The command line cannot be used: %1</source>
        <translation>无法使用该命令行：%1</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>The layout [%1] cannot be found. It is taken off the recent files.</source>
        <translation>找不到布局 [%1]。已将其从最近使用的文件中移除。</translation>
    </message>
    <message>
        <source>Quillane Layouts (*.qlx)</source>
        <translation>Quillane 布局 (*.qlx)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>quillane::CQuillaneView</name>
    <message>
        <source>Page view</source>
        <translation>页面视图</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Horizontal ruler</source>
        <translation>水平标尺</translation>
    </message>
    <message>
        <source>Vertical ruler</source>
        <translation>垂直标尺</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Quillane Layout (*.qlx)</source>
        <translation>Quillane 布局 (*.qlx)</translation>
    </message>
    <message>
        <source>(%.1f,%.1f) mm (%d/%d) page</source>
        <translation>(%.1f,%.1f) 毫米 (第 %d/%d 页)</translation>
    </message>
</context>
<context>
    <name>quillane::CRichTextCtrl</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
</context>
<context>
    <name>quillane::CRotateDlg</name>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>角度:</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>向左转</translation>
    </message>
    <message>
        <source>Turn Down</source>
        <translation>转 180°</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>向右转</translation>
    </message>
    <message>
        <source>Backcolor:</source>
        <translation>背景色:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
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
    <name>quillane::CSelectionPanelDlg</name>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>自由</translation>
    </message>
    <message>
        <source>Ratio:</source>
        <translation>比例:</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>From 0 to %1</source>
        <translation>从 0 到 %1</translation>
    </message>
</context>
<context>
    <name>quillane::CSetDimensionsDlg</name>
    <message>
        <source>Set Dimensions</source>
        <translation>设置尺寸</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <source>%1 in</source>
        <translation>%1 英寸</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 毫米</translation>
    </message>
    <message>
        <source>Left can&apos;t be more than %1!</source>
        <translation>左侧位置不能大于 %1！</translation>
    </message>
    <message>
        <source>Top can&apos;t be more than %1!</source>
        <translation>顶部位置不能大于 %1！</translation>
    </message>
    <message>
        <source>Width can&apos;t be less than %1!</source>
        <translation>宽度不能小于 %1！</translation>
    </message>
    <message>
        <source>Height can&apos;t be less than %1!</source>
        <translation>高度不能小于 %1！</translation>
    </message>
</context>
<context>
    <name>quillane::CSetupMarginsDlg</name>
    <message>
        <source>Setup Margins</source>
        <translation>设置边距</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>右:</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>下:</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>单位:</translation>
    </message>
    <message>
        <source> in</source>
        <translation> 英寸</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> 毫米</translation>
    </message>
</context>
<context>
    <name>quillane::CStatPage</name>
    <message>
        <source>Last Saved By:</source>
        <translation>上次保存者:</translation>
    </message>
    <message>
        <source>Revision number:</source>
        <translation>修订号:</translation>
    </message>
    <message>
        <source>Total Editing Time:</source>
        <translation>总编辑时间:</translation>
    </message>
    <message>
        <source>Last Printed:</source>
        <translation>上次打印时间:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>创建时间:</translation>
    </message>
    <message>
        <source>Last Saved:</source>
        <translation>上次保存时间:</translation>
    </message>
    <message>
        <source># Pages:</source>
        <translation>页数:</translation>
    </message>
    <message>
        <source># words:</source>
        <translation>字数:</translation>
    </message>
    <message>
        <source># chars:</source>
        <translation>字符数:</translation>
    </message>
    <message>
        <source>Security Level:</source>
        <translation>安全级别:</translation>
    </message>
</context>
<context>
    <name>quillane::CSummPage</name>
    <message>
        <source>&amp;Title:</source>
        <translation>标题(&amp;T):</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>&amp;Subject:</source>
        <translation>主题(&amp;S):</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>作者(&amp;A):</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>&amp;Keywords:</source>
        <translation>关键词(&amp;K):</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>关键词</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>&amp;Comments:</source>
        <translation>备注(&amp;C):</translation>
    </message>
    <message>
        <source>T&amp;emplate:</source>
        <translation>模板(&amp;E):</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>应用程序</translation>
    </message>
    <message>
        <source>Application:</source>
        <translation>应用程序:</translation>
    </message>
</context>
<context>
    <name>quillane::CTextBoxPreview</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>quillane::CTextFormatBar</name>
    <message>
        <source>Align Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Align Center</source>
        <translation>居中对齐</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
</context>
<context>
    <name>quillane::CThumbList</name>
    <message>
        <source>Could not rename &apos;%1&apos;.</source>
        <translation>无法重命名“%1”。</translation>
    </message>
    <message>
        <source>Total %1 Images</source>
        <translation>共 %1 张图片</translation>
    </message>
    <message>
        <source>Total:[%1] Selected:[%2]</source>
        <translation>总数:[%1] 已选:[%2]</translation>
    </message>
    <message>
        <source>Could not rename &apos;%1&apos;.
A file named &apos;%2&apos; already exists in its folder.</source>
        <translation>无法重命名“%1”。
该文件夹中已有名为“%2”的文件。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be edited: %2</source>
        <translation>无法编辑图片“%1”：%2</translation>
    </message>
</context>
<context>
    <name>quillane::CThumbListCommands</name>
    <message>
        <source>Quillane</source>
        <translation>Quillane</translation>
    </message>
    <message>
        <source>Could not move these pictures to the trash:<byte value="xd"/>
%1</source>
        <translation>无法将这些图片移到回收站:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>None of the selected pictures can be sent: their thumbnails are still loading, or they carry edits that the picture files do not have.<byte value="xd"/>
%1</source>
        <translation>选中的图片都无法发送：它们的缩略图仍在加载，或者它们带有图片文件中没有的编辑。<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>%1 of the selected pictures are not attached: their thumbnails are still loading, or they carry edits that the picture files do not have.<byte value="xd"/>
%2</source>
        <translation>选中的图片中有 %1 张未附加：它们的缩略图仍在加载，或者它们带有图片文件中没有的编辑。<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Unable to load mail system support.</source>
        <translation>无法加载邮件系统支持。</translation>
    </message>
    <message>
        <source>Send Mail failed to send message.</source>
        <translation>发送邮件失败。</translation>
    </message>
    <message>
        <source>The mail program stopped unexpectedly.</source>
        <translation>邮件程序意外终止。</translation>
    </message>
    <message>
        <source>The mail program ended with exit status %1.</source>
        <translation>邮件程序已退出，退出状态为 %1。</translation>
    </message>
    <message>
        <source>These pictures cannot be handed to the mail program: their names or folders contain a comma, a quote, a backslash or a line break, which it would misread. Rename them and try again.<byte value="xd"/>
%1</source>
        <translation>无法将这些图片交给邮件程序：其文件名或所在文件夹中含有逗号、引号、反斜杠或换行符，邮件程序会误读。请重命名后再试。<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>quillane::CThumbListDelegate</name>
    <message>
        <source>Resolution:%1 DPI<byte value="xd"/>
%2x%3 mm<byte value="xd"/>
%4</source>
        <translation>分辨率:%1 DPI<byte value="xd"/>
%2x%3 毫米<byte value="xd"/>
%4</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
%2 bytes<byte value="xd"/>
%3<byte value="xd"/>
%4<byte value="xd"/>
%5</source>
        <translation>%1<byte value="xd"/>
%2 字节<byte value="xd"/>
%3<byte value="xd"/>
%4<byte value="xd"/>
%5</translation>
    </message>
</context>
<context>
    <name>quillane::CTifGifOptionsDlg</name>
    <message>
        <source>Tif/Gif encode options</source>
        <translation>TIF/GIF 编码选项</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Default - TIF : auto, GIF : RLE</source>
        <translation>默认 - TIF : 自动, GIF : RLE</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>TIF : RLE, GIF : LZW</source>
        <translation>TIF : RLE, GIF : LZW</translation>
    </message>
    <message>
        <source>TIF : Fax4</source>
        <translation>TIF : Fax4</translation>
    </message>
    <message>
        <source>TIF : Packbits</source>
        <translation>TIF : Packbits</translation>
    </message>
    <message>
        <source>TIF : Jpeg</source>
        <translation>TIF : Jpeg</translation>
    </message>
    <message>
        <source>TIF : LZW</source>
        <translation>TIF : LZW</translation>
    </message>
</context>
<context>
    <name>quillane::CTipOfDayDlg</name>
    <message>
        <source>Tip of the Day</source>
        <translation>每日提示</translation>
    </message>
    <message>
        <source>&amp;Show tips on startup</source>
        <translation>启动时显示提示(&amp;S)</translation>
    </message>
    <message>
        <source>Next tip</source>
        <translation>下一条提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Trouble reading the tips file</source>
        <translation>读取提示文件时出错</translation>
    </message>
    <message>
        <source>Tips file does not exist in the prescribed directory</source>
        <translation>提示文件不在指定的目录中</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>您知道吗...</translation>
    </message>
</context>
</TS>
