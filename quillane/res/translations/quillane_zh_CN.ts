<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
        <source>&amp;Acquire...	Alt+A</source>
        <translation>获取(&amp;A)...	Alt+A</translation>
    </message>
    <message>
        <source>Page Setu&amp;p...</source>
        <translation>页面设置(&amp;P)...</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>页面设置</translation>
    </message>
    <message>
        <source>&amp;Header/Footer...</source>
        <translation>页眉/页脚(&amp;H)...</translation>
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
        <source>&amp;Insert Text</source>
        <translation>插入文字(&amp;I)</translation>
    </message>
    <message>
        <source>Proper&amp;ties...</source>
        <translation>属性(&amp;T)...</translation>
    </message>
    <message>
        <source>Clear &amp;Action</source>
        <translation>清除操作(&amp;A)</translation>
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
        <source>R&amp;efresh 	F5</source>
        <translation>刷新(&amp;E) 	F5</translation>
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
        <source>Edit Selected Image</source>
        <translation>编辑选中的图片</translation>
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
        <source>&amp;Arrange</source>
        <translation>排列(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Layout</source>
        <translation>布局(&amp;L)</translation>
    </message>
</context>
<context>
    <name>CQuillaneDoc</name>
    <message>
        <source>Page size can&apos;t fit to object dimension!Please try to use other options.</source>
        <translation>页面大小无法容纳对象的尺寸！请尝试使用其他选项。</translation>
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
        <translation>选择图片文件夹。</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1].</source>
        <translation>无法打开帮助页面 [%1]。</translation>
    </message>
    <message>
        <source>The help pages cannot be opened [%1]: no web browser was found to show them.</source>
        <translation>无法打开帮助页面 [%1]：找不到用于显示它们的网页浏览器。</translation>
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
    <name>quillane::CPlaceholderView</name>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Quillane Layouts (*.qlx);;All Files (*)</source>
        <translation>Quillane 布局 (*.qlx);;所有文件 (*)</translation>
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
        <source>Quillane Layouts (*.qlx);;All Files (*)</source>
        <translation>Quillane 布局 (*.qlx);;所有文件 (*)</translation>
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
</context>
<context>
    <name>quillane::CThumbList</name>
    <message>
        <source>Could not rename &apos;%1&apos;.</source>
        <translation>无法重命名“%1”。</translation>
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
